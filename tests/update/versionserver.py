# The version server of the update tests: serves the files of a folder under
# "/download/", and the same files in the ways a real server may misbehave,
# chosen by the first path component (the version file is always served plainly,
# except by "nothing"):
#   /download/<f>           the file
#   /redirect/download/<f>  302 to /download/<f>
#   /loop/download/<f>      302 to itself, for ever
#   /missing/download/<f>   404
#   /short/download/<f>     a Content-Length 1000 bytes longer than the body, then close
#   /chunked/download/<f>   chunked transfer encoding, no Content-Length
#   /cutchunked/download/<f> chunked, closed half-way without the last chunk
#   /slow/download/<f>      the file in 4 KB pieces, 50 ms apart
#   /silent/download/<f>    reads the request and answers nothing
#   /closed/download/<f>    reads the request and closes the connection
#   /stall/download/<f>     the headers and half the body, then nothing
#   /nothing/download/<f>   404, the version file too
# Every request path is appended to requests.log in the folder.
# Usage: versionserver.py FOLDER [CERTIFICATE KEY] ; with a certificate it speaks
# https only. Prints the port on its first line.
import http.server, os, ssl, sys, time

root = sys.argv[1]

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def hold(self):
        # Keeps the connection open and silent until the client gives up.
        try:
            time.sleep(120)
        except Exception:
            pass
        self.close_connection = True

    def do_GET(self):
        with open(os.path.join(root, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        parts = self.path.split("/")
        mode = "plain" if parts[1] == "download" else parts[1]
        name = parts[-1]
        if name == "ProductVersion.txt" and mode != "nothing":
            mode = "plain"
        if mode == "silent":
            return self.hold()
        if mode == "closed":
            self.close_connection = True
            return
        if mode in ("redirect", "loop"):
            self.send_response(302)
            self.send_header("Location", self.path if mode == "loop" else "/download/" + name)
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
        if mode in ("chunked", "cutchunked"):
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            end = len(body) // 2 if mode == "cutchunked" else len(body)
            for i in range(0, end, 8192):
                piece = body[i:min(i + 8192, end)]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            if mode == "cutchunked":
                self.wfile.flush()
                self.close_connection = True
                return
            self.wfile.write(b"0\r\n\r\n")
            return
        extra = 1000 if mode == "short" else 0
        self.send_header("Content-Length", str(len(body) + extra))
        self.end_headers()
        if mode == "stall":
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            return self.hold()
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
if len(sys.argv) >= 4:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
