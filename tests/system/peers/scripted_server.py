"""A web server that plays back files: the answer to GET /a/b is the raw content of FOLDER/b.

It closes the connection after each answer, unless that is empty: then it stays silent.
"""

import socketserver
import sys
from pathlib import Path


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        name = self.rfile.readline().split()[1].decode().rpartition("/")[2]
        while self.rfile.readline().strip():
            continue
        if answer := Path(sys.argv[1], name).read_bytes():
            self.wfile.write(answer)
        else:
            self.rfile.read()


with socketserver.ThreadingTCPServer(("", 80), Handler) as server:
    print("ready", flush=True)
    server.serve_forever()
