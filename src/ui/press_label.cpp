// SPDX-License-Identifier: Apache-2.0
#include "ui/press_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

namespace harvela {

namespace {

// A label that acts on a press is a link to assistive technology.
class PressLabelAccessible : public QAccessibleWidget {
public:
    explicit PressLabelAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }
};

// Qt takes ownership of the interface it is handed and deletes it with the widget.
QAccessibleInterface* pressLabelAsLink(const QString& /*className*/, QObject* object)
{
    auto* label = dynamic_cast<PressLabel*>(object);
    return label != nullptr ? new PressLabelAccessible(label) : nullptr;
}

}  // namespace

PressLabel::PressLabel()
{
    // Qt keeps the first interface made for a widget for the widget's life,
    // and QLabel::setText makes one to report the new name, screen reader or
    // not. So the factory must be in place before this label gets its text;
    // installing it again does nothing.
    QAccessible::installFactory(pressLabelAsLink);
}

void PressLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && handler_) {
        handler_();
    }
    event->accept();
}

void PressLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget would treat it as one more press.
    event->accept();
}

}  // namespace harvela
