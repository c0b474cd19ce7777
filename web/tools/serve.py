#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 and prints its address: serve.py FOLDER [PORT] (the next free port above
PORT when it is taken; 0 for any free one)."""
import functools
import http.server
import sys

folder = sys.argv[1]
port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".svg": "image/svg+xml"}

    def log_message(self, *args):
        pass


for candidate in ([port] if port == 0 else range(port, port + 100)):
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", candidate),
                                                 functools.partial(Handler, directory=folder))
        break
    except OSError:
        continue
else:
    sys.exit(f"serve: no free port from {port}")
print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
