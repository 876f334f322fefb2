# Builds the zip packages of the update tests, honest or hostile.
# Usage: makezip.py OUTPUT JSON, JSON a list of entries:
#   name      the entry's name
#   text      its content (default: a small shell script that writes "ran.txt" beside itself)
#   zeros     instead of text, that many zero bytes (deflated: a bomb)
#   mode      Unix mode with its type bits (default 0o100755 for .exe, 0o100644 otherwise)
#   declare   the uncompressed size written in the headers instead of the true one
#   corrupt   true: one byte of the stored data is changed after the checksum was taken
#   deflate   true: compressed (default: stored)
import json, struct, sys, zipfile

out, entries = sys.argv[1], json.loads(sys.argv[2])
script = '#!/bin/sh\necho ran > "$(dirname "$0")/ran.txt"\n'
with zipfile.ZipFile(out, "w") as z:
    for e in entries:
        info = zipfile.ZipInfo(e["name"])
        mode = e.get("mode", 0o100755 if e["name"].endswith(".exe") else 0o100644)
        info.external_attr = mode << 16
        info.create_system = 3
        info.compress_type = zipfile.ZIP_DEFLATED if e.get("deflate") or "zeros" in e else zipfile.ZIP_STORED
        data = b"\0" * e["zeros"] if "zeros" in e else e.get("text", script).encode()
        z.writestr(info, data, compresslevel=9)

raw = bytearray(open(out, "rb").read())
for e in entries:
    name = e["name"].encode()
    if "declare" in e:
        # The local header (size at 22) and the central directory's (size at 24).
        pos = 0
        while True:
            pos = raw.find(b"PK\x03\x04", pos)
            if pos < 0:
                break
            length = struct.unpack_from("<H", raw, pos + 26)[0]
            if raw[pos + 30:pos + 30 + length] == name:
                struct.pack_into("<I", raw, pos + 22, e["declare"])
            pos += 4
        pos = 0
        while True:
            pos = raw.find(b"PK\x01\x02", pos)
            if pos < 0:
                break
            length = struct.unpack_from("<H", raw, pos + 28)[0]
            if raw[pos + 46:pos + 46 + length] == name:
                struct.pack_into("<I", raw, pos + 24, e["declare"])
            pos += 4
    if e.get("corrupt"):
        pos = raw.find(b"PK\x03\x04" )
        while pos >= 0:
            length, extra = struct.unpack_from("<HH", raw, pos + 26)
            if raw[pos + 30:pos + 30 + length] == name:
                raw[pos + 30 + length + extra] ^= 0xFF
            pos = raw.find(b"PK\x03\x04", pos + 4)
open(out, "wb").write(bytes(raw))
