// SPDX-License-Identifier: Apache-2.0
#include "cli/chunked_pipeline.h"

#include <memory>
#include <thread>

#include "cli/blocking_queue.h"
#include "cli/input_file.h"
#include "cli/output_file.h"
#include "cli/progress.h"

namespace harvela::cli {

namespace {

// Decoded pieces waiting for the converting thread; with the piece being read
// and the one being converted, memory stays a few chunk sizes.
constexpr std::size_t kPiecesAhead = 2;

// Input bytes in memory that read() fills straight, as a std::string would be
// zeroed first: each piece's input is read once and never copied.
class ReadBytes {
public:
    // Holds start, with room for capacity bytes in all; the memory is kept
    // when there is enough of it.
    void start(std::string_view start, std::size_t capacity)
    {
        if (!bytes_ || capacity_ < capacity) {  // none after a move
            bytes_ = std::make_unique_for_overwrite<char[]>(capacity);
            capacity_ = capacity;
        }
        start.copy(bytes_.get(), start.size());
        size_ = start.size();
    }
    std::string_view view() const { return {bytes_.get(), size_}; }
    // Reads into the room left; returns the bytes read.
    std::size_t readFrom(InputFile& input)
    {
        const std::size_t got = input.read(bytes_.get() + size_, capacity_ - size_);
        size_ += got;
        return got;
    }
    void keepFirst(std::size_t size) { size_ = size; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

struct Piece {
    std::string bytes;
    ReadBytes input;  // the input bytes it was decoded from
    std::uint64_t inputOffset = 0;
    std::uint64_t inputDone = 0;  // input bytes read when the piece was made
    std::string problem;          // set on the last piece when reading failed
};

// Reads, cuts and decodes one input, piece by piece, on whichever thread
// asks for the next piece.
class PieceReader {
public:
    PieceReader(InputFile& input, const ChunkSteps& steps, std::size_t chunkSize)
        : input_(input), steps_(steps), chunkSize_(chunkSize)
    {
        if (steps_.startInput) {
            steps_.startInput();
        }
    }

    // The next piece with something in it, or one that names a problem;
    // nothing once the input has ended or failed.
    std::optional<Piece> next()
    {
        while (!finished_) {
            // Unless a convert step is to see the input, the memory read into is
            // used again for the next piece, while it is still in the cache.
            ReadBytes bytes = steps_.convert ? ReadBytes() : std::move(spare_);
            bytes.start(pending_, pending_.size() + chunkSize_);
            const std::size_t got = bytes.readFrom(input_);
            done_ += got;
            if (!input_.error().empty()) {
                finished_ = true;
                return Piece{{}, {}, pendingOffset_, done_, input_.failure()};
            }
            const bool atEnd = got == 0;
            finished_ = atEnd;
            DecodedPiece decoded = steps_.decode(bytes.view(), atEnd);
            if (decoded.invalidOffset) {
                finished_ = true;
                return Piece{{}, {}, pendingOffset_, done_,
                             input_.name() + ": byte " + std::to_string(pendingOffset_ + *decoded.invalidOffset)
                                 + ": " + steps_.invalidInput};
            }
            // Only an unfinished character at the end stays behind for the next read.
            pending_.assign(bytes.view().substr(decoded.used));
            bytes.keepFirst(decoded.used);
            Piece piece{std::move(decoded.bytes), {}, pendingOffset_, done_, {}};
            (steps_.convert ? piece.input : spare_) = std::move(bytes);
            pendingOffset_ += decoded.used;
            if (!piece.bytes.empty()) {
                return piece;
            }
        }
        return std::nullopt;
    }

    std::uint64_t bytesRead() const { return done_; }

private:
    InputFile& input_;
    const ChunkSteps& steps_;
    std::size_t chunkSize_;
    std::string pending_;  // read but not yet decoded: at most an unfinished character
    ReadBytes spare_;      // memory to read the next piece into
    std::uint64_t pendingOffset_ = 0;
    std::uint64_t done_ = 0;
    bool finished_ = false;
};

// Converts and writes one piece; returns what went wrong, or the empty text.
std::string deliver(Piece& piece, InputFile& input, OutputFile& output, const ChunkSteps& steps,
                    std::string& converted, Progress& progress)
{
    if (!piece.problem.empty()) {
        return std::move(piece.problem);
    }
    std::string_view out = piece.bytes;
    if (steps.convert) {
        converted.clear();
        if (std::string problem = steps.convert(piece.bytes, piece.input.view(), piece.inputOffset, converted);
            !problem.empty()) {
            return input.name() + ": " + problem;
        }
        out = converted;
    }
    // Input that is not a regular file may be someone typing: each piece goes out as it comes.
    if (!output.write(out) || (!input.regularFileSize() && !output.sendGathered())) {
        return output.error();
    }
    progress.update(piece.inputDone);
    return {};
}

}  // namespace

std::string convertInChunks(InputFile& input, OutputFile& output, const ChunkSteps& steps, std::size_t chunkSize,
                            Progress& progress)
{
    if (!input.error().empty()) {
        return input.failure();
    }
    PieceReader reader(input, steps, chunkSize);
    std::string converted;
    // Until a whole chunk has come, everything happens on this thread: a line
    // typed or a short file is done before a second thread would have started.
    while (reader.bytesRead() < chunkSize) {
        std::optional<Piece> piece = reader.next();
        if (!piece) {
            return {};
        }
        if (std::string problem = deliver(*piece, input, output, steps, converted, progress); !problem.empty()) {
            return problem;
        }
    }
    // A large input: one thread reads and decodes the next pieces while this one converts and writes.
    BlockingQueue<Piece> pieces(kPiecesAhead);
    std::thread reading([&] {
        while (std::optional<Piece> piece = reader.next()) {
            if (!pieces.push(std::move(*piece))) {
                break;  // the converting side has given up
            }
        }
        pieces.close();
    });
    std::string problem;
    while (std::optional<Piece> piece = pieces.pop()) {
        if (problem = deliver(*piece, input, output, steps, converted, progress); !problem.empty()) {
            break;
        }
    }
    pieces.close();  // stops the reader if this side gave up early
    reading.join();
    return problem;
}

std::string finishConversion(OutputFile& output, const ChunkSteps& steps)
{
    if (!steps.finishOutput) {
        return {};
    }
    std::string ending;
    steps.finishOutput(ending);
    return output.write(ending) ? std::string() : output.error();
}

}  // namespace harvela::cli
