#!/usr/bin/env python3
"""Serves the web build of scribball (the folder tools/web_pack.py lays out).

Usage: web_serve.py FOLDER [--port N] [--host ADDR] [--log]   (port 0 picks a free one)

Prints one line saying where, then serves until stopped. Files go out with their web
types (application/wasm for the game), compressed ahead of time where the browser takes
it (brotli, else gzip: NAME.br and NAME.gz beside each file), and with caching by name:
files named by their content (NAME.0123456789.EXT) are kept by the browser for a year,
the page and its service worker are checked again on every visit. --log prints a line for
each request: the address, the status and the bytes sent (headers included).
"""
import argparse
import email.utils
import functools
import http.server
import os
import re
import sys
import urllib.parse

CONTENT_NAMED = re.compile(r"\.[0-9a-f]{10}\.[a-z0-9]+$")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".json": "application/manifest+json",
    ".data": "application/octet-stream",
    ".svg": "image/svg+xml",
    ".png": "image/png",
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def __init__(self, *args, folder, log, **kwargs):
        self.folder = folder
        self.log = log
        super().__init__(*args, **kwargs)

    def do_HEAD(self):
        self.serve(body=False)

    def do_GET(self):
        self.serve(body=True)

    def serve(self, body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        name = path.lstrip("/") or "index.html"
        if name.endswith("/"):
            name += "index.html"
        file = os.path.realpath(os.path.join(self.folder, name))
        if not file.startswith(self.folder + os.sep) or not os.path.isfile(file):
            return self.answer(404, b"not found\n", {"Content-Type": "text/plain"}, body)
        extension = os.path.splitext(file)[1]
        if extension in (".gz", ".br"):  # only ever sent as the encoding of their file
            return self.answer(404, b"not found\n", {"Content-Type": "text/plain"}, body)
        headers = {"Content-Type": TYPES.get(extension, "application/octet-stream"),
                   "Vary": "Accept-Encoding"}
        accepted = {part.split(";")[0].strip()
                    for part in self.headers.get("Accept-Encoding", "").split(",")}
        sent = file
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(file + suffix):
                sent = file + suffix
                headers["Content-Encoding"] = encoding
                break
        if CONTENT_NAMED.search(name):
            headers["Cache-Control"] = "public, max-age=31536000, immutable"
        else:
            headers["Cache-Control"] = "no-cache"
        modified = int(os.path.getmtime(file))
        headers["Last-Modified"] = email.utils.formatdate(modified, usegmt=True)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(email.utils.parsedate_to_datetime(since).timestamp()) >= modified:
                    return self.answer(304, b"", headers, False)
            except (TypeError, ValueError):
                pass
        with open(sent, "rb") as f:
            data = f.read()
        self.answer(200, data, headers, body)

    def answer(self, status, data, headers, body):
        self.send_response(status)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(data)) if status != 304 else "0")
        self.end_headers()
        if body and status != 304:
            self.wfile.write(data)
        if self.log:
            sent = len(data) if body and status != 304 else 0
            print(f"served {self.path} {status} {sent} {self.headers_sent_size}", flush=True)

    def end_headers(self):
        self.headers_sent_size = sum(len(line) for line in getattr(self, "_headers_buffer", []))
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.splitlines()[0],
        epilog="Anyone who can reach ADDR can load the page and see its files: serve on a "
        "local network (--host 0.0.0.0, or the machine's address there) only on a network you "
        "trust, and stop the server when done. There is no encryption and no password. "
        "Browsers keep offline play and installing to a home screen to secure pages, so a "
        "phone on the network plays online only.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1", metavar="ADDR",
                        help="the address to listen on (default 127.0.0.1, this machine only)")
    parser.add_argument("--log", action="store_true", help="print a line for each request")
    a = parser.parse_args()
    handler = functools.partial(Handler, folder=os.path.realpath(a.folder), log=a.log)
    try:
        server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    except OSError as e:
        print(f"web_serve: cannot listen on {a.host}:{a.port}: {e.strerror}", file=sys.stderr)
        return 2
    host = a.host if ":" not in a.host else f"[{a.host}]"
    print(f"scribball: the game is at http://{host}:{server.server_address[1]}/", flush=True)
    if a.host not in ("127.0.0.1", "localhost", "::1"):
        print("web_serve: listening beyond this machine: anyone on the network can load the "
              "page", file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
