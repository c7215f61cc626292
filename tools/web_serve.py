#!/usr/bin/env python3
"""Serves the web build of scribball on the loopback address.

Usage: web_serve.py FOLDER [--port N]   (port 0 picks a free one)

Prints one line saying where, then serves until stopped. Files are sent with their web
types (application/wasm for the game) and are never cached, so a rebuilt game is the one
that loads.
"""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    a = parser.parse_args()
    handler = functools.partial(Handler, directory=a.folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler)
    except OSError as e:
        print(f"web_serve: cannot listen on 127.0.0.1:{a.port}: {e.strerror}", file=sys.stderr)
        return 2
    print(f"scribball: the game is at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
