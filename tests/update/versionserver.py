# The version server of the update tests: serves the files of a folder under
# "/download/", and the same files in the ways a real server may misbehave,
# chosen by the first path component (the version file is always served plainly,
# except by "nothing"):
#   /download/<f>           the file
#   /redirect/download/<f>  302 to /download/<f>
#   /missing/download/<f>   404
#   /short/download/<f>     a Content-Length 1000 bytes longer than the body, then close
#   /chunked/download/<f>   chunked transfer encoding, no Content-Length
#   /slow/download/<f>      the file in 4 KB pieces, 50 ms apart
#   /nothing/download/<f>   404, the version file too
# Every request path is appended to requests.log in the folder.
# Usage: versionserver.py FOLDER ; prints the port on its first line.
import http.server, os, sys, time

root = sys.argv[1]

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(os.path.join(root, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        parts = self.path.split("/")
        mode = "plain" if parts[1] == "download" else parts[1]
        name = parts[-1]
        if name == "ProductVersion.txt" and mode != "nothing":
            mode = "plain"
        if mode == "redirect":
            self.send_response(302)
            self.send_header("Location", "/download/" + name)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        path = os.path.join(root, name)
        if mode in ("missing", "nothing") or not os.path.isfile(path):
            body = b"<html><body>404 Not Found</body></html>"
            self.send_response(404)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if mode == "chunked":
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for i in range(0, len(body), 8192):
                piece = body[i:i + 8192]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.write(b"0\r\n\r\n")
            return
        extra = 1000 if mode == "short" else 0
        self.send_header("Content-Length", str(len(body) + extra))
        self.end_headers()
        if mode == "slow":
            try:
                for i in range(0, len(body), 4096):
                    self.wfile.write(body[i:i + 4096])
                    self.wfile.flush()
                    time.sleep(0.05)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        self.wfile.write(body)
        if mode == "short":
            self.close_connection = True

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
