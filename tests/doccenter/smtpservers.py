# The SMTP servers of the document center's tests, on 127.0.0.1 and free ports:
#   plain     no TLS; AUTH LOGIN offered over the plain connection
#   starttls  STARTTLS offered; AUTH only after it
#   implicit  TLS from the first byte; AUTH offered
#   requiretls  STARTTLS offered and demanded before anything else (530)
#   authrequired  STARTTLS offered, AUTH after it, and a login demanded before MAIL (530)
#   silent    accepts connections and never answers
#   closed    a port nobody listens on
# Every server accepts the login "conta@quelvo.test" with the password in PASSWORD
# and refuses recipients whose address starts with "recusado@". The test
# authority and the server's certificate (localhost, 127.0.0.1) are made here
# with openssl. Each accepted message is appended to messages.jsonl as read by
# Python's own mail parser with the strict default policy (every defect it finds, an
# encoded word over RFC 2047's 75 characters, a header line over 998 and a missing
# closing boundary are listed under "problems"), with its calendar parts decoded; each AUTH attempt to auth.log; each
# connection to connections.log.
# Usage: smtpservers.py FOLDER ; prints the ports as JSON on its first line.
import asyncio, email, email.header, email.policy, hashlib, json, os, re, socket, ssl, subprocess, sys

from aiosmtpd.smtp import SMTP, AuthResult

STRICT = email.policy.default.clone(raise_on_defect=True)
ENCODED_WORD = re.compile(rb"=\?[^?\s]+\?[bBqQ]\?[^?\s]*\?=")

folder = sys.argv[1]
USER = "conta@quelvo.test"
PASSWORD = "Senha#2016"


def make_certificates():
    def run(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True, capture_output=True)
    curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("req", "-x509", *curve, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
        "-subj", "/CN=Quelvo Test Authority",
        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("req", *curve, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


def append(name, line):
    with open(os.path.join(folder, name), "a", encoding="utf-8") as log:
        log.write(line + "\n")


def authenticator(label):
    def check(server, session, envelope, mechanism, data):
        ok = data.login == USER.encode() and data.password == PASSWORD.encode()
        append("auth.log", json.dumps({"server": label, "mechanism": mechanism, "ok": ok,
                                        "tls": server.transport.get_extra_info("ssl_object") is not None}))
        return AuthResult(success=ok, handled=False)
    return check


class Handler:
    def __init__(self, label):
        self.label = label

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.startswith("recusado@"):
            return "550 5.1.1 Destinatário recusado"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        problems = []
        try:
            message = email.message_from_bytes(raw, policy=STRICT)
        except Exception as error:
            problems.append("parser: %r" % error)
            message = email.message_from_bytes(raw, policy=email.policy.default)
        for part in message.walk():
            problems += ["defect: %r" % defect for defect in part.defects]
            for name, value in part.items():
                problems += ["%s: %r" % (name, defect) for defect in getattr(value, "defects", ())]
        problems += ["encoded word of %d characters" % len(word)
                     for word in ENCODED_WORD.findall(raw) if len(word) > 75]
        problems += ["line of %d characters" % len(line) for line in raw.split(b"\r\n") if len(line) > 998]
        boundary = message.get_boundary()
        if boundary and not raw.rstrip(b"\r\n").endswith(b"--" + boundary.encode() + b"--"):
            problems.append("no closing boundary")
        sender = message["From"]
        # RFC 2047's own reading (adjacent encoded words joined), which Python's address
        # parser does not follow for a display name of several encoded words.
        raw_from = email.message_from_bytes(raw, policy=email.policy.compat32)["From"] or ""
        body = message.get_body(("plain",))
        record = {
            "server": self.label,
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "authenticated": bool(session.authenticated),
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "problems": problems,
            "from": str(message["From"]),
            "from_name": sender.addresses[0].display_name if sender is not None and sender.addresses else "",
            "from_rfc2047": str(email.header.make_header(email.header.decode_header(raw_from))),
            "bcc": str(message["Bcc"] or ""),
            "header_names": list(message.keys()),
            "to": str(message["To"]),
            "cc": str(message["Cc"] or ""),
            "subject": str(message["Subject"]),
            "x_priority": str(message["X-Priority"] or ""),
            "body": body.get_content() if body is not None else "",
            "attachments": [
                {"filename": part.get_filename(),
                 "sha256": hashlib.sha256(part.get_payload(decode=True)).hexdigest()}
                for part in message.iter_attachments()],
            # Calendar invitations, offered inline (text/calendar) or attached (.ics).
            "calendars": [
                {"type": part.get_content_type(), "method": part.get_param("method") or "",
                 "filename": part.get_filename() or "", "text": part.get_payload(decode=True).decode("utf-8")}
                for part in message.walk()
                if part.get_content_type() in ("text/calendar", "application/ics")],
        }
        append("messages.jsonl", json.dumps(record, ensure_ascii=False))
        return "250 Message accepted for delivery"


def server_context():
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    return context


async def main():
    make_certificates()
    loop = asyncio.get_running_loop()
    context = server_context()
    ports = {}

    class CountingSMTP(SMTP):
        def connection_made(self, transport):
            append("connections.log", self.label)
            super().connection_made(transport)

    def factory(label, **options):
        options.setdefault("auth_required", False)

        def make():
            server = CountingSMTP(Handler(label), authenticator=authenticator(label), hostname="quelvo.test",
                                  data_size_limit=64 * 1024 * 1024, **options)
            server.label = label
            return server
        return make

    plain = await loop.create_server(factory("plain", auth_require_tls=False), "127.0.0.1", 0)
    starttls = await loop.create_server(factory("starttls", tls_context=context, auth_require_tls=True),
                                        "127.0.0.1", 0)
    implicit = await loop.create_server(factory("implicit", auth_require_tls=False), "127.0.0.1", 0,
                                        ssl=context)
    requiretls = await loop.create_server(factory("requiretls", tls_context=context, require_starttls=True,
                                                  auth_require_tls=True), "127.0.0.1", 0)
    authrequired = await loop.create_server(factory("authrequired", tls_context=context, auth_require_tls=True,
                                                    auth_required=True), "127.0.0.1", 0)
    held = []

    async def hold(reader, writer):
        held.append(writer)   # never answers
        await asyncio.sleep(3600)

    silent = await asyncio.start_server(hold, "127.0.0.1", 0)
    for label, server in (("plain", plain), ("starttls", starttls), ("implicit", implicit),
                          ("requiretls", requiretls), ("authrequired", authrequired), ("silent", silent)):
        ports[label] = server.sockets[0].getsockname()[1]
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    ports["closed"] = probe.getsockname()[1]
    probe.close()
    print(json.dumps(ports), flush=True)
    await asyncio.Event().wait()


asyncio.run(main())
