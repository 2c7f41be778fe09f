#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""harvela-convert through the real program: a table of command lines, each
with its input files and standard input, and the output, exit status, messages
and files it must leave behind."""

import grp
import os
import pty
import pwd
import re
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import unittest

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "harvela-convert"
SHARE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "cli", "share")

SIMPLIFIED = "头发和面条\r\n“你好”‘世界’ 后台 里面\n".encode()
TRADITIONAL = "頭發和面條\r\n『你好』「世界」 後臺 裡面\n".encode()
# An emoji and a CJK Extension B character, neither of them in GBK, around
# characters that do change.
OUTSIDE_GBK = "里🎉面𠀀干净\n".encode()
OUTSIDE_GBK_TRADITIONAL = "裡🎉面𠀀乾淨\n".encode()
MARTIAN_PLAIN = "大家好，我们是火星人。".encode()
MARTIAN = "𠂇傢ぬ，我們是吙煋亽。".encode()
GB2312_HELLO = b"\xc4\xe3\xba\xc3"  # 你好
# Phrases decide: 头发 is 頭髮 (hair), where the window's character tables write 頭發.
PHRASES_S = "太后的头发很干燥。\n"
PHRASES_T = "太后的頭髮很乾燥。\n"
PHRASES_TW = "鼠标里面的硅二极管坏了，导致光标分辨率降低。"
PHRASES_TWP = "滑鼠裡面的矽二極體壞了，導致游標解析度降低。"
TRADITIONAL_PHRASES = "賽後復盤 覆盤難照\n"
TRADITIONAL_PHRASES_S = "赛后复盘 覆盘难照\n"
CONFIGURATIONS = ["s2t", "t2s", "s2tw", "tw2s", "s2twp", "tw2sp", "s2hk", "hk2s", "s2hkp", "hk2sp",
                  "t2tw", "tw2t", "t2hk", "hk2t", "t2jp", "jp2t"]

# Each case: args, stdin, files to create ({name: bytes}), a hard link or a
# symbolic link to make ((target, name)), environment variables, and what must
# come out: status, stdout (None: not checked), words stderr must contain,
# files that must then hold given bytes ({name: bytes}). "{dir}" in an
# argument, a variable or the expected words is the case's folder, which is
# also the working folder.
CASES = [
    # The amount page, from arguments and from lines of standard input.
    dict(args=["amount", "12", "12.5", "-12", "0.00", "12."],
         stdout="壹拾贰元整\n壹拾贰元伍角整\n负壹拾贰元整\n零元零角零分\n壹拾贰元整\n".encode()),
    dict(args=["amount"], stdin=b"1\r\n2.567\n3\n",
         status=1, stdout="壹元整\n\n叁元整\n".encode(),
         stderr=["(standard input):2", "2.567", "more than two decimals"]),
    dict(args=["amount", "1234567890123", "abc", "5"], status=1, stdout="\n\n伍元整\n".encode(),
         stderr=["太多了，还没见到过这么多钱。", '"abc": not an amount']),
    # A line far longer than any amount is kept only in part, and the next line is still read.
    dict(args=["amount", "--chunk-size", "7"], stdin=b"5" * 3000 + b"\n2\n", status=1,
         stdout="\n贰元整\n".encode(), stderr=["(standard input):1"]),
    dict(args=["amount", "-o", "{dir}/words.txt", "7"], stdout=b"", after={"words.txt": "柒元整\n".encode()}),

    # Text filters: files, standard input, "-", -o, two files in a row.
    dict(args=["to-traditional", "{dir}/a.txt"], files={"a.txt": SIMPLIFIED}, stdout=TRADITIONAL),
    dict(args=["to-traditional"], stdin=SIMPLIFIED, stdout=TRADITIONAL),
    dict(args=["to-traditional", "-"], stdin=SIMPLIFIED, stdout=TRADITIONAL),
    dict(args=["to-traditional", "{dir}/a.txt", "-", "{dir}/b.txt"], stdin=b"-\n",
         files={"a.txt": SIMPLIFIED, "b.txt": "发".encode()}, stdout=TRADITIONAL + b"-\n" + "發".encode()),
    dict(args=["to-traditional", "-o", "{dir}/out.txt", "{dir}/a.txt"], files={"a.txt": SIMPLIFIED},
         stdout=b"", after={"out.txt": TRADITIONAL, "a.txt": SIMPLIFIED}),
    dict(args=["to-simplified", "{dir}/a.txt"], files={"a.txt": TRADITIONAL},
         stdout="头发和面条\r\n“你好”‘世界’ 后台 里面\n".encode()),
    dict(args=["to-martian"], stdin=MARTIAN_PLAIN, stdout=MARTIAN),
    dict(args=["from-martian"], stdin=MARTIAN, stdout=MARTIAN_PLAIN),
    # Characters outside GBK, a byte-order mark, line endings and zero bytes come through.
    dict(args=["to-traditional"], stdin=OUTSIDE_GBK, stdout=OUTSIDE_GBK_TRADITIONAL),
    dict(args=["to-traditional"], stdin=b"\xef\xbb\xbf" + "后\r\n\0后\r".encode(),
         stdout=b"\xef\xbb\xbf" + "後\r\n\0後\r".encode()),
    dict(args=["to-traditional", "--encoding", "GBK"], stdin=b"\xba\xf3\xcc\xa8\r\n", stdout=b"\xe1\xe1\xc5\x5f\r\n"),
    dict(args=["to-traditional", "--encoding", "utf-16le"], stdin="后台".encode("utf-16le"),
         stdout="後臺".encode("utf-16le")),
    dict(args=["to-traditional", "--encoding", "GB2312"], stdin=b"\xcc\xa8", status=1,
         stderr=["has no form in GB2312"]),  # 臺 is not in GB2312
    dict(args=["to-traditional", "--encoding", "BIG5"], stdin="里".encode("big5"), stdout="裡".encode("big5")),

    # phrases: OpenCC's configurations, on files, standard input, -o, other encodings.
    dict(args=["phrases", "s2t", "{dir}/a.txt"], files={"a.txt": PHRASES_S.encode()}, stdout=PHRASES_T.encode()),
    dict(args=["phrases", "s2t.json"], stdin=PHRASES_S.encode(), stdout=PHRASES_T.encode()),
    dict(args=["phrases", "s2twp", "-"], stdin=PHRASES_TW.encode(), stdout=PHRASES_TWP.encode()),
    dict(args=["phrases", "t2s", "-o", "{dir}/out.txt", "{dir}/a.txt"], files={"a.txt": TRADITIONAL_PHRASES.encode()},
         stdout=b"", after={"out.txt": TRADITIONAL_PHRASES_S.encode(), "a.txt": TRADITIONAL_PHRASES.encode()}),
    # Each file is a text of its own: no phrase joins the end of one to the start of the next.
    dict(args=["phrases", "s2t", "{dir}/a.txt", "{dir}/b.txt"], files={"a.txt": "头".encode(), "b.txt": "发".encode()},
         stdout="頭發".encode()),
    dict(args=["phrases", "s2t"], stdin="头发\r\n\0头发\r".encode(), stdout="頭髮\r\n\0頭髮\r".encode()),
    dict(args=["phrases", "s2t", "--encoding", "GBK"], stdin=PHRASES_S.encode("gbk"), stdout=PHRASES_T.encode("gbk")),
    dict(args=["phrases", "t2s", "--encoding", "UTF-16LE"], stdin=TRADITIONAL_PHRASES.encode("utf-16le"),
         stdout=TRADITIONAL_PHRASES_S.encode("utf-16le")),
    dict(args=["phrases", "s2t", "--encoding", "GB2312"], stdin=PHRASES_S.encode("gb2312"), status=1,
         stderr=['byte 0, "頭", has no form in GB2312']),  # 頭 is not in GB2312
    # "--" ends the options; the configuration is still the first operand.
    dict(args=["phrases", "--", "s2t", "{dir}/-a.txt"], files={"-a.txt": PHRASES_S.encode()},
         stdout=PHRASES_T.encode()),
    dict(args=["phrases", "s2t", "--encoding", ""], stdin=b"x", status=2, stderr=["--encoding"]),
    dict(args=["phrases", "s2t", "{dir}/bad.txt"], files={"bad.txt": "头发".encode() + b"\xff"},
         status=1, stderr=["bad.txt: byte 6: not valid UTF-8"]),
    dict(args=["phrases", "s2t", "--encoding", "GBK"], stdin=b"ab\xff", status=1,
         stderr=["(standard input): byte 2: not valid GBK"]),
    # Tofu-risk dictionaries only when asked for: 遱 stays, or becomes 𫐷 which few fonts have.
    dict(args=["phrases", "t2s"], stdin="遱".encode(), stdout="遱".encode()),
    dict(args=["phrases", "t2s", "--include-tofu-risk-dictionaries"], stdin="遱".encode(), stdout="𫐷".encode()),
    dict(args=["phrases", "--list"], stdout_has=CONFIGURATIONS + ["Traditional"]),
    # The shorthands are phrases s2t and t2s.
    dict(args=["to-traditional", "--phrases"], stdin=PHRASES_S.encode(), stdout=PHRASES_T.encode()),
    dict(args=["to-simplified", "--phrases"], stdin=TRADITIONAL_PHRASES.encode(),
         stdout=TRADITIONAL_PHRASES_S.encode()),
    dict(args=["to-simplified", "--phrases", "--include-tofu-risk-dictionaries"], stdin="遱".encode(),
         stdout="𫐷".encode()),
    dict(args=["to-traditional", "--phrases", "--encoding", "UTF-16LE"], stdin=PHRASES_S.encode("utf-16le"),
         stdout=PHRASES_T.encode("utf-16le")),

    # The re-encoding: all or nothing.
    dict(args=["utf8-to-gb2312"], stdin="你好".encode(), stdout=GB2312_HELLO),
    dict(args=["gb2312-to-utf8", "{dir}/g.txt"], files={"g.txt": GB2312_HELLO}, stdout="你好".encode()),
    dict(args=["utf8-to-gb2312"], stdin="你好愛".encode(), status=1, stdout=b"",
         stderr=["(standard input): byte 6: cannot be converted from UTF-8 to GB2312"]),
    dict(args=["utf8-to-gb2312", "{dir}/a.txt", "{dir}/bad.txt"],
         files={"a.txt": "你好".encode(), "bad.txt": b"ok\xff"}, status=1, stdout=b"",
         stderr=["bad.txt: byte 2"]),
    dict(args=["gb2312-to-utf8", "-o", "{dir}/out.txt"], stdin=b"\x90\xdb", files={"out.txt": b"kept"},
         status=1, stderr=["byte 0"], after={"out.txt": b"kept"}),

    # Failed conversions: status 1, the file and byte offset named, -o untouched.
    dict(args=["to-traditional", "{dir}/missing.txt"], status=1, stderr=["missing.txt", "No such file"]),
    dict(args=["to-traditional", "{dir}/bad.txt"], files={"bad.txt": "头发".encode() + b"\xe4\xbd"},
         status=1, stderr=["bad.txt: byte 6: not valid UTF-8"]),
    dict(args=["to-traditional", "--encoding", "GBK", "{dir}/bad.txt"], files={"bad.txt": b"ab\x80"},
         status=1, stderr=["bad.txt: byte 2: not valid GBK"]),
    dict(args=["to-traditional", "-o", "{dir}/out.txt", "{dir}/a.txt", "{dir}/bad.txt"],
         files={"a.txt": SIMPLIFIED, "bad.txt": b"\xff", "out.txt": b"previous"},
         status=1, stderr=["bad.txt: byte 0"], after={"out.txt": b"previous"}),
    dict(args=["to-traditional", "-o", "{dir}/out.txt", "{dir}/missing.txt"], files={"out.txt": b"previous"},
         status=1, stderr=["missing.txt"], after={"out.txt": b"previous"}),
    dict(args=["to-traditional", "-o", "{dir}/nofolder/out.txt"], stdin=b"x", status=1, stderr=["nofolder"]),

    # Usage errors: status 2.
    dict(args=[], status=2),
    dict(args=["bogus"], status=2, stderr=['unknown command "bogus"']),
    dict(args=["to-traditional", "--bogus"], status=2),
    dict(args=["to-traditional", "--encoding", "NO-SUCH-ENCODING"], stdin=b"x", status=2,
         stderr=["unknown encoding"]),
    dict(args=["phrases", "x2y"], stdin=b"x", status=2, stderr=['unknown configuration "x2y"', "s2t", "jp2t"]),
    dict(args=["phrases"], stdin=b"x", status=2, stderr=["CONFIG", "s2twp"]),
    dict(args=["phrases", "s2t", "--encoding", "NO-SUCH-ENCODING"], stdin=b"x", status=2,
         stderr=["unknown encoding"]),
    dict(args=["to-traditional", "--include-tofu-risk-dictionaries"], stdin=b"x", status=2,
         stderr=["--phrases"]),
    dict(args=["to-traditional", "-o", "{dir}/a.txt", "{dir}/a.txt"], files={"a.txt": SIMPLIFIED},
         status=2, stderr=["is also an input"], after={"a.txt": SIMPLIFIED}),
    dict(args=["to-traditional", "-o", "{dir}/link.txt", "{dir}/a.txt"], files={"a.txt": SIMPLIFIED},
         link=("a.txt", "link.txt"), status=2, stderr=["is also an input"], after={"a.txt": SIMPLIFIED}),

    # Help in Chinese and English for the program and each command; the version.
    dict(args=["--help"], stdout_has=["简繁转换", "simplified <-> traditional", "amount", "utf8-to-gb2312"]),
    dict(args=["amount", "--help"], stdout_has=["人民币大写", "financial capitals"]),
    dict(args=["to-traditional", "--help"], stdout_has=["简体转繁体", "Simplified to traditional", "--encoding"]),
    dict(args=["to-simplified", "--help"], stdout_has=["繁体转简体", "Traditional to simplified", "--phrases"]),
    dict(args=["phrases", "--help"], stdout_has=["按词转换", "by phrases", "--list", "--include-tofu-risk-dictionaries",
                                                 "--encoding"]),
    dict(args=["to-martian", "--help"], stdout_has=["火星文", "Martian"]),
    dict(args=["from-martian", "--help"], stdout_has=["火星文", "Martian"]),
    dict(args=["utf8-to-gb2312", "--help"], stdout_has=["字节位置", "byte offset"]),
    dict(args=["gb2312-to-utf8", "--help"], stdout_has=["字节位置", "byte offset"]),
    dict(args=["--version"], stdout_has=["harvela-convert "]),
    # What the character commands do by design is said in their help.
    dict(args=["to-traditional", "--help"], stdout_has=["“”→『』", "‘’→「」", "沉→沈", "才→纔"]),
    dict(args=["to-martian", "--help"], stdout_has=["35 个", "35 look-alikes", "round trip"]),
    dict(args=["from-martian", "--help"], stdout_has=["ф", "ハ", "Cyrillic", "katakana"]),
    dict(args=["to-traditional", "--help"], stdout_has=["--break-links", "hard link"]),

    # Stateful encodings end in their initial state: the last characters are not lost.
    dict(args=["to-simplified", "--encoding", "UTF-7"], stdin="中文".encode("utf-7"),
         stdout_decoded=("utf-7", "中文")),
    dict(args=["to-traditional", "--encoding", "ISO-2022-JP"], stdin="中文后台".encode("iso2022_jp"),
         stdout="中文後臺".encode("iso2022_jp")),
    # UTF-16 and UTF-32 keep the input's byte order and its byte-order mark, or the lack of one.
    dict(args=["to-traditional", "--encoding", "UTF-16"], stdin=b"\xfe\xff" + "后台".encode("utf-16-be"),
         stdout=b"\xfe\xff" + "後臺".encode("utf-16-be")),
    dict(args=["to-traditional", "--encoding", "UTF-16", "--chunk-size", "1"],
         stdin=b"\xff\xfe" + "后台".encode("utf-16-le"), stdout=b"\xff\xfe" + "後臺".encode("utf-16-le")),
    dict(args=["to-traditional", "--encoding", "utf16"], stdin="后台".encode("utf-16-be"),
         stdout="後臺".encode("utf-16-be")),
    dict(args=["to-traditional", "--encoding", "UTF-32"], stdin=b"\xff\xfe\0\0" + "后".encode("utf-32-le"),
         stdout=b"\xff\xfe\0\0" + "後".encode("utf-32-le")),
    dict(args=["phrases", "s2t", "--encoding", "UTF-16"], stdin=b"\xfe\xff" + "头发".encode("utf-16-be"),
         stdout=b"\xfe\xff" + "頭髮".encode("utf-16-be")),
    # A character with no form in the encoding is named, with its own offset, wherever the pieces are cut.
    dict(args=["to-traditional", "--encoding", "GB2312", "--chunk-size", "1"], stdin="xyz中文台后".encode("gb2312"),
         status=1, stderr=['(standard input): byte 7: "臺" has no form in GB2312']),
    dict(args=["to-martian", "--encoding", "BIG5"], stdin="a大家".encode("big5"),
         status=1, stderr=['byte 1: "𠂇" has no form in BIG5']),

    # -o through a symbolic link to a missing file creates that file, as > does; the link stays.
    dict(args=["to-traditional", "-o", "{dir}/d", "{dir}/a.txt"], files={"a.txt": SIMPLIFIED},
         symlink=("missing", "d"), after={"missing": TRADITIONAL}),
    # A long name: the temporary file never lengthens it.
    dict(args=["to-traditional", "-o", "{dir}/" + "n" * 244, "{dir}/a.txt"], files={"a.txt": SIMPLIFIED},
         after={"n" * 244: TRADITIONAL}),
    # A file with other hard links is refused, unless they may be broken; then they keep the old text.
    dict(args=["to-traditional", "-o", "{dir}/out.txt", "{dir}/a.txt"], files={"a.txt": SIMPLIFIED, "out.txt": b"old"},
         link=("out.txt", "other.txt"), status=1, stderr=["out.txt: has 1 other hard link", "--break-links"],
         after={"out.txt": b"old", "other.txt": b"old"}),
    dict(args=["to-traditional", "--break-links", "-o", "{dir}/out.txt", "{dir}/a.txt"],
         files={"a.txt": SIMPLIFIED, "out.txt": b"old"}, link=("out.txt", "other.txt"),
         after={"out.txt": TRADITIONAL, "other.txt": b"old"}),
    # /dev/null, or any device, may be both input and output.
    dict(args=["to-traditional", "/dev/null", "-o", "/dev/null"], stdout=b""),
    # When a run fails, -o says that its file was not written.
    dict(args=["amount", "-o", "{dir}/w.txt"], stdin=b"1\nx\n", files={"w.txt": b"old"}, status=1,
         stderr=['"x": not an amount', "w.txt: not written"], after={"w.txt": b"old"}),

    # "--" ends the options wherever it stands.
    dict(args=["amount", "1", "--", "-.5"], stdout="壹元整\n负零元伍角整\n".encode()),
    dict(args=["to-traditional", "a.txt", "--", "-b.txt"], files={"a.txt": "后".encode(), "-b.txt": "台".encode()},
         stdout="後臺".encode()),
    dict(args=["to-traditional", "-o", "--", "a.txt"], files={"a.txt": "后".encode()},
         after={"--": "後".encode()}),

    # amount input: a byte-order mark is skipped, a blank line stays blank, a zero byte is an error.
    dict(args=["amount"], stdin=b"\xef\xbb\xbf12\n\n3\r\n\r\n", stdout="壹拾贰元整\n\n叁元整\n\n".encode()),
    dict(args=["amount"], stdin=b"1\x002\n5\n", status=1, stdout="\n伍元整\n".encode(),
         stderr=["(standard input):1", "contains a zero byte"]),

    # Usage errors name what is wrong, in the order given.
    dict(args=["to-traditional", "-o", ""], stdin=b"x", status=2, stderr=["harvela-convert: --output: must not be empty"]),
    dict(args=["to-traditional", "--encoding", ""], stdin=b"x", status=2,
         stderr=["harvela-convert: --encoding: must not be empty"]),
    dict(args=["--Version"], status=2, stderr=['harvela-convert: unknown option "--Version"']),
    dict(args=["to-traditional", "--x", "--y"], status=2, stderr=["harvela-convert: unexpected arguments: --x --y"]),
    dict(args=["to-traditional", "--chunk-size", "0"], status=2, stderr=["harvela-convert: "]),
    # Output held back that does not fit in memory needs TMPDIR, which is named when it fails.
    dict(args=["utf8-to-gb2312"], stdin="你好".encode() * 80000, env={"TMPDIR": "{dir}/none"}, status=1,
         stdout=b"", stderr=["{dir}/none", "TMPDIR", "No such file or directory"]),
]


def unnamed_files_possible(folder):
    """Whether the file system of folder can make unnamed files (O_TMPFILE)."""
    try:
        os.close(os.open(folder, os.O_TMPFILE | os.O_WRONLY))
        return True
    except OSError:
        return False


class HarvelaConvert(unittest.TestCase):
    def run_case(self, case):
        with tempfile.TemporaryDirectory() as folder:
            for name, content in case.get("files", {}).items():
                with open(os.path.join(folder, name), "wb") as file:
                    file.write(content)
            if "link" in case:
                os.link(os.path.join(folder, case["link"][0]), os.path.join(folder, case["link"][1]))
            if "symlink" in case:
                os.symlink(case["symlink"][0], os.path.join(folder, case["symlink"][1]))
            args = [a.replace("{dir}", folder) for a in case["args"]]
            environment = dict(os.environ, **{k: v.replace("{dir}", folder) for k, v in case.get("env", {}).items()})
            result = subprocess.run([PROGRAM, *args], input=case.get("stdin", b""), capture_output=True,
                                    timeout=60, cwd=folder, env=environment)
            stderr = result.stderr.decode(errors="replace")
            self.assertEqual(result.returncode, case.get("status", 0), stderr)
            # Every message is the program's own.
            for line in stderr.splitlines():
                self.assertTrue(line.startswith(("harvela-convert: ", "Run with --help")), line)
            if "stdout" in case:
                self.assertEqual(result.stdout, case["stdout"])
            if "stdout_decoded" in case:
                self.assertEqual(result.stdout.decode(case["stdout_decoded"][0]), case["stdout_decoded"][1])
            for words in case.get("stdout_has", []):
                self.assertIn(words, result.stdout.decode())
            for words in case.get("stderr", []):
                self.assertIn(words.replace("{dir}", folder), stderr)
            for name, content in case.get("after", {}).items():
                with open(os.path.join(folder, name), "rb") as file:
                    self.assertEqual(file.read(), content, name)
            # No temporary file is left behind, whatever happened.
            expected = set(case.get("files", {})) | set(case.get("after", {}))
            for made in ("link", "symlink"):
                if made in case:
                    expected.add(case[made][1])
            self.assertEqual(set(os.listdir(folder)), expected)

    def test_table(self):
        for number, case in enumerate(CASES):
            with self.subTest(number=number, args=case["args"]):
                self.run_case(case)

    def test_man_page_and_completion_know_every_command(self):
        help_text = subprocess.run([PROGRAM, "--help"], capture_output=True, check=True).stdout.decode()
        commands = set(re.findall(r"^  ([a-z0-9-]+) ", help_text.split("Subcommands:")[1], re.MULTILINE))
        self.assertEqual(len(commands), 8)
        with open(os.path.join(SHARE, "harvela-convert.bash-completion"), encoding="utf-8") as file:
            completed = set(re.search(r'commands="([^"]*)"', file.read()).group(1).split())
        self.assertEqual(completed, commands)
        with open(os.path.join(SHARE, "harvela-convert.1"), encoding="utf-8") as file:
            documented = set(re.findall(r"^\.B ([a-z0-9-]+)", file.read(), re.MULTILINE))
        self.assertLessEqual(commands, documented)

    def test_a_write_error_is_reported_once_and_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "a.txt")
            with open(path, "wb") as file:
                file.write(SIMPLIFIED * 20000)  # written while converting, not only at the end
            for args in [["--help"], ["--version"], ["to-traditional", "--help"], ["to-traditional", path],
                         ["amount", "1"], ["utf8-to-gb2312", path]]:
                with self.subTest(args=args), open("/dev/full", "wb") as full:
                    result = subprocess.run([PROGRAM, *args], stdout=full, stderr=subprocess.PIPE, timeout=60)
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual(result.stderr.decode(), "harvela-convert: (standard output): No space left on device\n")

    def test_a_path_naming_an_open_descriptor_is_written_through_it(self):
        words = "壹拾贰元整\n".encode()
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "log")
            for path, stream in [("/dev/stdout", "stdout"), ("/dev/fd/1", "stdout"), ("/proc/self/fd/1", "stdout"),
                                 ("/proc/thread-self/fd/1", "stdout"), ("/dev/stderr", "stderr"),
                                 ("/dev/fd/{fd}", "other"), ("/proc/self/fd/{fd}", "other")]:
                with self.subTest(path=path):
                    with open(log, "wb") as file:
                        file.write(b"old\n")
                    with open(log, "ab") as appending:  # >> log
                        target = {"stdout": {"stdout": appending}, "stderr": {"stderr": appending},
                                  "other": {"pass_fds": (appending.fileno(),)}}[stream]
                        result = subprocess.run([PROGRAM, "amount", "12", "-o",
                                                 path.format(fd=appending.fileno())], timeout=60, **target)
                    self.assertEqual(result.returncode, 0)
                    with open(log, "rb") as file:
                        self.assertEqual(file.read(), b"old\n" + words)
                    self.assertEqual(os.listdir(folder), ["log"])

    def test_standard_output_that_is_an_input_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "f")
            for args, through in [([path], "append"), (["-"], "stdin"), ([path, "-o", "/dev/stdout"], "append"),
                                  ([path], "write")]:
                with self.subTest(args=args, through=through):
                    with open(path, "wb") as file:
                        file.write(SIMPLIFIED)
                    with open(path, "ab" if through != "write" else "r+b") as output, open(path, "rb") as stdin:
                        result = subprocess.run([PROGRAM, "to-traditional", *args], stdin=stdin, stdout=output,
                                                stderr=subprocess.PIPE, timeout=60)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(": input file is output file", result.stderr.decode())
                    with open(path, "rb") as file:
                        self.assertEqual(file.read(), SIMPLIFIED)

    def test_stateful_encodings_end_in_their_initial_state(self):
        # Each ends on characters that need a shift, so that the closing shift
        # sequence matters. (glibc's own ISO-2022-CN does not read back 臺.)
        cases = [("UTF-7", "to-traditional", "中文 abc\n后台", "中文 abc\n後臺"),
                 ("ISO-2022-JP", "to-traditional", "中文 abc\n后台", "中文 abc\n後臺"),
                 ("ISO-2022-KR", "to-traditional", "中文 abc\n后台", "中文 abc\n後臺"),
                 ("ISO-2022-CN", "to-simplified", "中文 abc\n後台", "中文 abc\n后台"),
                 ("UTF-7", "phrases s2t", "中文 abc\n头发", "中文 abc\n頭髮")]
        for encoding, command, text, expected in cases:
            with self.subTest(encoding=encoding):
                encoded = subprocess.run(["iconv", "-f", "UTF-8", "-t", encoding], input=text.encode(),
                                         capture_output=True, check=True).stdout
                for chunk in ["1", "3", "65536"]:
                    result = subprocess.run([PROGRAM, *command.split(), "--encoding", encoding, "--chunk-size", chunk],
                                            input=encoded, capture_output=True, timeout=60)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    decoded = subprocess.run(["iconv", "-f", encoding, "-t", "UTF-8"], input=result.stdout,
                                             capture_output=True, check=True).stdout.decode()
                    self.assertEqual(decoded, expected)
                    # Back in the initial state at the end, as iconv itself ends.
                    self.assertEqual(result.stdout, subprocess.run(
                        ["iconv", "-f", "UTF-8", "-t", encoding], input=expected.encode(), capture_output=True,
                        check=True).stdout)

    @unittest.skipUnless(shutil.which("strace"), "strace is not installed")
    def test_the_new_file_and_its_folder_are_synced_around_the_rename(self):
        with tempfile.TemporaryDirectory() as folder:
            trace = os.path.join(folder, "trace")
            out = os.path.join(folder, "out.txt")
            if subprocess.run(["strace", "-o", os.devnull, "true"], capture_output=True).returncode != 0:
                self.skipTest("strace cannot trace here (ptrace is not allowed)")
            # LeakSanitizer cannot run under ptrace.
            environment = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
            result = subprocess.run(["strace", "-f", "-o", trace, "-e", "trace=fsync,fdatasync,rename,renameat,renameat2",
                                     PROGRAM, "to-traditional", "-o", out], input=SIMPLIFIED, capture_output=True,
                                    timeout=120, env=environment)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(trace, encoding="utf-8", errors="replace") as file:
                calls = [re.search(r"(fsync|fdatasync|rename\w*)\(", line).group(1)
                         for line in file if re.search(r"(fsync|fdatasync|rename\w*)\(.*= 0", line)]
            renames = [i for i, call in enumerate(calls) if call.startswith("rename")]
            self.assertEqual(len(renames), 1, calls)
            self.assertTrue(any(call.endswith("sync") for call in calls[:renames[0]]), calls)  # the file
            self.assertTrue(any(call.endswith("sync") for call in calls[renames[0]:]), calls)  # its folder
            with open(out, "rb") as file:
                self.assertEqual(file.read(), TRADITIONAL)

    def test_room_taken_for_the_output_and_not_written_is_given_back(self):
        # The new file takes the input's size on disk at once; GB2312 comes out a third shorter than UTF-8,
        # and two inputs take room twice.
        text = "头发和面条，后台里面的数据库。\n" * 20000
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "in.txt")
            out = os.path.join(folder, "out.txt")
            with open(source, "w", encoding="utf-8") as file:
                file.write(text)
            for inputs in ([source], [source, source]):
                result = subprocess.run([PROGRAM, "utf8-to-gb2312", *inputs, "-o", out], capture_output=True,
                                        timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(out, "rb") as file:
                    self.assertEqual(file.read(), text.encode("gb2312") * len(inputs))
                self.assertLess(os.stat(out).st_blocks * 512, len(text.encode()) * len(inputs) * 3 // 4)

    @unittest.skipUnless(os.geteuid() == 0, "only root can give a file to another owner")
    def test_owner_and_group_are_kept_and_set_id_bits_are_not(self):
        nobody = pwd.getpwnam("nobody").pw_uid
        nogroup = grp.getgrnam("nogroup").gr_gid if "nogroup" in [g.gr_name for g in grp.getgrall()] else nobody
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "out.txt")
            with open(out, "wb") as file:
                file.write(b"old")
            os.chown(out, nobody, nogroup)
            os.chmod(out, 0o6640)
            result = subprocess.run([PROGRAM, "to-traditional", "-o", out], input=SIMPLIFIED, capture_output=True,
                                    timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            status = os.stat(out)
            self.assertEqual((status.st_uid, status.st_gid), (nobody, nogroup))
            self.assertEqual(stat.S_IMODE(status.st_mode), 0o640)
            with open(out, "rb") as file:
                self.assertEqual(file.read(), TRADITIONAL)

    def test_closed_standard_descriptors_are_not_taken_by_files(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "out.txt")
            path = os.path.join(folder, "a.txt")
            with open(path, "wb") as file:
                file.write(SIMPLIFIED)
            cases = [
                # Reading a closed standard input is an error, and -o is not written.
                ("<&-", ["to-traditional", "-o", out], 1, "harvela-convert: standard input is closed", None),
                ("<&-", ["amount", "-o", out], 1, "harvela-convert: standard input is closed", None),
                # A closed standard input does not matter when a file is read.
                ("<&-", ["to-traditional", "-o", out, path], 0, "", TRADITIONAL),
                # Output to a closed standard output fails.
                (">&-", ["to-traditional", path], 1, "(standard output): Bad file descriptor", None),
                (">&-", ["utf8-to-gb2312", path], 1, "(standard output): Bad file descriptor", None),
            ]
            for closing, args, status, message, written in cases:
                with self.subTest(closing=closing, args=args):
                    result = subprocess.run(["sh", "-c", 'exec "$0" "$@" ' + closing, PROGRAM, *args],
                                            stderr=subprocess.PIPE, timeout=60)
                    self.assertEqual(result.returncode, status, result.stderr)
                    self.assertIn(message, result.stderr.decode())
                    if written is None:
                        self.assertFalse(os.path.exists(out))
                    else:
                        with open(out, "rb") as file:
                            self.assertEqual(file.read(), written)
                        os.remove(out)
                    self.assertEqual(os.listdir(folder), ["a.txt"])

    def test_an_output_that_cannot_be_made_is_reported_before_any_input_is_read(self):
        with tempfile.TemporaryDirectory() as folder:
            os.mkdir(os.path.join(folder, "sub"))
            for target, message in [("sub", "sub: Is a directory"), ("nofolder/out.txt", "No such file or directory")]:
                with self.subTest(target=target):
                    # Standard input stays open: the program must not wait for it.
                    process = subprocess.Popen([PROGRAM, "to-traditional", "-o", os.path.join(folder, target)],
                                               stdin=subprocess.PIPE, stderr=subprocess.PIPE)
                    try:
                        self.assertEqual(process.wait(timeout=30), 1)
                    finally:
                        process.kill()
                        process.stdin.close()
                    self.assertIn(message, process.stderr.read().decode())
                    process.stderr.close()
                    self.assertEqual(os.listdir(folder), ["sub"])

    def start_endless_run(self, folder, *extra):
        """A run of -o fed from a pipe that is kept open, once it has written output."""
        process = subprocess.Popen([PROGRAM, "to-traditional", "-o", os.path.join(folder, "out.txt"), *extra],
                                   stdin=subprocess.PIPE, stderr=subprocess.PIPE)
        process.stdin.write(SIMPLIFIED * 100000)  # more than is held in memory
        process.stdin.flush()
        return process

    def test_a_signal_leaves_nothing_behind_and_ends_the_program_by_that_signal(self):
        for number in [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGKILL]:
            with self.subTest(signal=number), tempfile.TemporaryDirectory() as folder:
                if number == signal.SIGKILL and not unnamed_files_possible(folder):
                    self.skipTest("no unnamed files here, and nothing can clean up after SIGKILL")
                with open(os.path.join(folder, "out.txt"), "wb") as file:
                    file.write(b"old")
                process = self.start_endless_run(folder)
                process.send_signal(number)
                self.assertEqual(process.wait(timeout=30), -number)
                process.stdin.close()
                process.stderr.close()
                self.assertEqual(os.listdir(folder), ["out.txt"])
                with open(os.path.join(folder, "out.txt"), "rb") as file:
                    self.assertEqual(file.read(), b"old")

    def test_a_signal_clears_the_progress_line(self):
        with tempfile.TemporaryDirectory() as folder:
            big = os.path.join(folder, "big.txt")
            with open(big, "wb") as file:
                file.write("后台\n".encode() * (10 << 20))  # 70 MB
            controller, terminal_end = pty.openpty()
            # The big file, then standard input, which stays open: the run cannot end by itself.
            process = subprocess.Popen([PROGRAM, "to-traditional", big, "-", "-o", big + ".out"],
                                       stdin=subprocess.PIPE, stderr=terminal_end)
            os.close(terminal_end)
            written = b""
            while b"%" not in written:
                ready, _, _ = select.select([controller], [], [], 60)
                self.assertTrue(ready, "no progress line")
                written += os.read(controller, 4096)
            process.send_signal(signal.SIGINT)
            self.assertEqual(process.wait(timeout=60), -signal.SIGINT)
            process.stdin.close()
            while True:
                try:
                    data = os.read(controller, 4096)
                except OSError:
                    break
                if not data:
                    break
                written += data
            os.close(controller)
            self.assertTrue(written.endswith(b"\r\x1b[K"), written[-40:])
            self.assertEqual(os.listdir(folder), ["big.txt"])

    def read_within(self, stream, size, seconds=20):
        """Bytes from a pipe, as soon as size of them have arrived; fails after seconds."""
        got = b""
        while len(got) < size:
            ready, _, _ = select.select([stream], [], [], seconds)
            self.assertTrue(ready, f"nothing more after {got!r}")
            data = os.read(stream.fileno(), size - len(got))
            self.assertTrue(data)
            got += data
        return got

    def test_input_from_a_pipe_is_answered_as_it_comes(self):
        exchanges = {
            "amount": [(b"12\n", "壹拾贰元整\n".encode()), (b"\n", b"\n"), (b"5\n", "伍元整\n".encode())],
            # Half a character waits for its other half.
            "to-traditional": [("后台\n".encode(), "後臺\n".encode()), ("后".encode() + "台".encode()[:1], "後".encode()),
                               ("台".encode()[1:] + b"\n", "臺\n".encode())],
        }
        for command, steps in exchanges.items():
            with self.subTest(command=command):
                process = subprocess.Popen([PROGRAM, command], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                           stderr=subprocess.PIPE)
                try:
                    for sent, answer in steps:
                        process.stdin.write(sent)
                        process.stdin.flush()
                        self.assertEqual(self.read_within(process.stdout, len(answer)), answer)
                finally:
                    process.stdin.close()
                    self.assertEqual(process.wait(timeout=30), 0)
                    process.stdout.close()
                    process.stderr.close()

    def test_a_terminal_that_is_both_input_and_output_is_not_refused(self):
        controller, terminal_end = pty.openpty()
        process = subprocess.Popen([PROGRAM, "to-traditional", "-o", "/dev/stdout"], stdin=terminal_end,
                                   stdout=terminal_end, stderr=subprocess.PIPE)
        os.close(terminal_end)
        os.write(controller, "后\n".encode())
        os.write(controller, b"\x04")  # the end of the input
        written = b""
        while "後".encode() not in written:
            ready, _, _ = select.select([controller], [], [], 30)
            self.assertTrue(ready, written)
            written += os.read(controller, 4096)
        self.assertEqual(process.wait(timeout=30), 0, process.stderr.read())
        process.stderr.close()
        os.close(controller)

    def test_bash_completion(self):
        script = os.path.join(SHARE, "harvela-convert.bash-completion")
        # What bash-completion would give the function, without needing it installed.
        stubs = ('_init_completion() { words=("${COMP_WORDS[@]}"); cword=$COMP_CWORD; '
                 'cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]}; }; '
                 '_filedir() { COMPREPLY=(A_FILE); }; complete() { :; }; ')

        def complete(*words):
            line = " ".join(f"'{w}'" for w in words)
            command = (f'{stubs} source "{script}"; COMP_WORDS=(harvela-convert {line}); '
                       f'COMP_CWORD={len(words)}; _harvela_convert; printf "%s\\n" "${{COMPREPLY[@]}}"')
            result = subprocess.run(["bash", "-c", command], capture_output=True, check=True, timeout=60)
            return [w for w in result.stdout.decode().split("\n") if w]

        self.assertEqual(complete("--help", ""), [])
        self.assertEqual(complete("--version", ""), [])
        self.assertEqual(complete("to-traditional", "--help", ""), [])
        self.assertEqual(complete("to-traditional", ""), ["A_FILE"])
        self.assertIn("--break-links", complete("to-traditional", "--"))
        encodings = complete("to-traditional", "--encoding", "GB")
        self.assertEqual(encodings.count("GBK"), 1, encodings)
        self.assertEqual(encodings.count("GB18030"), 1, encodings)

    def test_man_page_says_what_happens_to_links_and_what_the_commands_do_by_design(self):
        with open(os.path.join(SHARE, "harvela-convert.1"), encoding="utf-8") as file:
            page = file.read()
        for words in ["\\-\\-break\\-links", "hard links", "set-user-ID", "/dev/fd/", "『』", "沉 becomes 沈",
                      "35 look-alikes", "Cyrillic ф", "katakana ハ", "byte order", "input file is output file",
                      "standard input is closed", "SIGINT"]:
            self.assertIn(words, page)

    def test_a_full_disk_is_a_failure(self):
        with open("/dev/full", "wb") as full:
            result = subprocess.run([PROGRAM, "to-traditional"], input=SIMPLIFIED, stdout=full,
                                    stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertIn("No space left on device", result.stderr.decode())

    def test_a_pipe_named_with_o_is_written_to_and_stays_a_pipe(self):
        with tempfile.TemporaryDirectory() as folder:
            fifo = os.path.join(folder, "pipe")
            os.mkfifo(fifo)
            received = []
            reader = threading.Thread(target=lambda: received.append(open(fifo, "rb").read()), daemon=True)
            reader.start()
            result = subprocess.run([PROGRAM, "to-traditional", "-o", fifo], input=SIMPLIFIED,
                                    capture_output=True, timeout=60)
            reader.join(timeout=5)
            self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
            self.assertEqual(received, [TRADITIONAL])
            self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))
            self.assertEqual(os.listdir(folder), ["pipe"])

    def test_a_symbolic_link_named_with_o_stays_and_its_file_is_replaced(self):
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "out.txt")
            link = os.path.join(folder, "link.txt")
            with open(target, "wb") as file:
                file.write(b"previous")
            os.symlink("out.txt", link)
            result = subprocess.run([PROGRAM, "to-traditional", "-o", link], input=SIMPLIFIED,
                                    capture_output=True, timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
            self.assertTrue(os.path.islink(link))
            with open(target, "rb") as file:
                self.assertEqual(file.read(), TRADITIONAL)
            self.assertEqual(sorted(os.listdir(folder)), ["link.txt", "out.txt"])

    def test_progress_line_only_on_a_terminal_and_not_when_quiet(self):
        with tempfile.TemporaryDirectory() as folder:
            big = os.path.join(folder, "big.txt")
            with open(big, "wb") as file:
                file.write(b"abc\n" * (16 << 20))  # 64 MB
            command = [PROGRAM, "to-traditional", big, "-o", big + ".out"]
            for quiet, terminal, shown in [(False, True, True), (True, True, False), (False, False, False)]:
                with self.subTest(quiet=quiet, terminal=terminal):
                    self.assertEqual(self.stderr_of(command + (["--quiet"] if quiet else []), terminal) != b"",
                                     shown)
                    self.assertEqual(os.path.getsize(big + ".out"), 64 << 20)

    def stderr_of(self, command, terminal):
        """What the command writes to standard error, a terminal or a pipe."""
        if not terminal:
            result = subprocess.run(command, capture_output=True, timeout=300)
            self.assertEqual(result.returncode, 0)
            return result.stderr
        controller, terminal_end = pty.openpty()
        process = subprocess.Popen(command, stderr=terminal_end, stdout=subprocess.DEVNULL)
        os.close(terminal_end)
        written = b""
        while True:
            try:
                data = os.read(controller, 4096)
            except OSError:  # the terminal closed with the program
                break
            if not data:
                break
            written += data
        os.close(controller)
        self.assertEqual(process.wait(timeout=300), 0)
        if written:
            self.assertIn(b"%", written)
            self.assertIn(b"MB/s", written)
            self.assertTrue(written.endswith(b"\r\x1b[K"), written)  # cleared at the end
        return written


if __name__ == "__main__":
    unittest.main()
