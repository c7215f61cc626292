#!/usr/bin/env python3
"""Writes the cipher's known answers with the openssl command line, apart from our code.

usage: tools/cipher_known_answers.py SETTINGS.json OUT.json

For each plain text: the key from `openssl kdf` (PBKDF2, HMAC-SHA1, 1000 iterations,
32 bytes), the UTF-8 text filled with zero bytes to whole 16-byte blocks, enciphered by
`openssl enc -aes-256-cbc -nopad` under the settings' initialisation vector, as Base64.
"""
import json
import subprocess
import sys

PLAIN = [
    "",
    "a",
    "fifteen bytes!!",
    "sixteen bytes!!!",
    "seventeen bytes!!",
    "thirty-two bytes of plain text!!",
    "thirty-three bytes of plain text!",
    "forty-eight bytes of plain text, three blocks!!!",
    '{"gold":0}',
    '{"gold":1234567,"name":"Zo"}',
    "Gr\u00fc\u00dfe, \u4e16\u754c \U0001F388",
]


def key_hex(settings):
    out = subprocess.run(
        ["openssl", "kdf", "-keylen", "32", "-kdfopt", "digest:SHA1",
         "-kdfopt", "pass:" + settings["passwordHash"], "-kdfopt", "salt:" + settings["saltKey"],
         "-kdfopt", "iter:1000", "PBKDF2"],
        check=True, capture_output=True, text=True).stdout
    return out.strip().replace(":", "")


def encipher(settings, key, text):
    data = text.encode("utf-8")
    if not data:
        return ""
    data += b"\0" * (-len(data) % 16)
    out = subprocess.run(
        ["openssl", "enc", "-aes-256-cbc", "-nopad", "-base64", "-A", "-K", key,
         "-iv", settings["viKey"].encode("ascii").hex()],
        input=data, check=True, capture_output=True).stdout
    return out.decode("ascii").strip()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        settings = json.load(f)
    key = key_hex(settings)
    cases = [{"plain": p, "cipher": encipher(settings, key, p)} for p in PLAIN]
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        json.dump({"settings": settings, "key": key, "cases": cases}, f, indent=1,
                  ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
