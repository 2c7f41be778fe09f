#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Turns OpenCC's testcases.json (JSON with trailing commas) into lines the tests read:
CONFIGURATION<TAB>ID<TAB>INPUT<TAB>EXPECTED, with backslash, tab, CR and LF escaped.

Usage: testcases_table.py TESTCASES_JSON OUTPUT
"""

import json
import pathlib
import re
import sys


def escape(text):
    return text.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n').replace('\r', '\\r')


def main(arguments):
    source, output = (pathlib.Path(a) for a in arguments)
    text = re.sub(r',(\s*[\]}])', r'\1', source.read_text(encoding='utf-8'))
    lines = []
    for case in json.loads(text)['cases']:
        for configuration, expected in case['expected'].items():
            lines.append('\t'.join([configuration, case['id'], escape(case['input']), escape(expected)]))
    content = '\n'.join(lines) + '\n'
    if not output.exists() or output.read_text(encoding='utf-8') != content:
        output.write_text(content, encoding='utf-8')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
