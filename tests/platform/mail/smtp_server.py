#!/usr/bin/env python3
"""A local SMTP server for the mail tests: STARTTLS with the given certificate (or none),
optional login, every message saved as <n>.eml with its envelope in <n>.json.

usage: smtp_server.py OUTDIR CERT KEY [--no-tls] [--auth USER:PASSWORD]
Writes the port it listens on to OUTDIR/port, then serves until stdin closes or 120 s pass.
"""
import asyncio, json, os, ssl, sys, threading, time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Saver:
    def __init__(self, out):
        self.out, self.n = out, 0

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        base = os.path.join(self.out, str(self.n))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".json", "w") as f:
            json.dump({"from": envelope.mail_from, "rcpt": envelope.rcpt_tos}, f)
        return "250 OK"


def main():
    out, cert, key = sys.argv[1:4]
    tls = "--no-tls" not in sys.argv
    auth = None
    if "--auth" in sys.argv:
        auth = sys.argv[sys.argv.index("--auth") + 1].encode().split(b":", 1)
    kwargs = {}
    if tls:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(cert, key)
        kwargs.update(tls_context=ctx, require_starttls=True)
    if auth:
        def check(server, session, envelope, mechanism, data):
            ok = isinstance(data, LoginPassword) and data.login == auth[0] and data.password == auth[1]
            return AuthResult(success=ok, handled=False)
        kwargs.update(authenticator=check, auth_required=True)
    import socket
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    controller = Controller(Saver(out), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    with open(os.path.join(out, "port.tmp"), "w") as f:
        f.write(str(port))
    os.rename(os.path.join(out, "port.tmp"), os.path.join(out, "port"))
    done = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), done.set()), daemon=True).start()
    done.wait(120)
    controller.stop()


if __name__ == "__main__":
    main()
