#!/usr/bin/python3
"""The game's server: the weekly series' rankings, the players' series times, the rewards of
finished weeks and their claims, the trophies, the published version and the display-name
words, on the paths and in the replies the game's client speaks.

It serves HTTPS with the certificate and key it is given, plain HTTP on this machine's loopback
interface only, or both at once. The data lives in SQLite (a file made on first start) or, given
a connection string, in PostgreSQL (storage.py). A week is numbered from the server's clock
(week 1 began on Monday 1 January 2024, 00:00 UTC); when it ends, the next request settles it:
the first ten of each serie get a reward for their place, and the first a trophy.

  /usr/bin/python3 tools/gameserver/gameserver.py [--http HOST:PORT] [--https HOST:PORT
      --certificate FILE --key FILE] [--database FILE | --postgres DSN] [--clock FILE]
      [--ready FILE] [--version NUMBER] [--names FILE] [--timeout SECONDS] [--connections N]

A port of 0 takes a free one; --ready names a file that gets the served bases, one line each
("http://127.0.0.1:PORT", "https://HOST:PORT"), once the server answers. --clock names a file
holding the server's time in seconds since 1970 (UTC), read at every request, for tests. The
connection string may also come from the environment's GAMESERVER_POSTGRES, which keeps it out
of the process list. Every request line is logged with its status and length, never a form
value.
"""

import argparse
import http.client
import http.server
import ipaddress
import json
import math
import os
import re
import signal
import socket
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

# No compiled copies left beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import storage  # noqa: E402

# No request line or header of the game is near this; http.client's own limit is 64 KiB.
http.client._MAXLINE = 8192
http.client._MAXHEADERS = 32

WEEK_ONE = 1704067200  # Monday 1 January 2024, 00:00:00 UTC
WEEK_SECONDS = 7 * 24 * 3600
CURRENT_WEEK = -2147483648
CIRCUITS_PER_CUP = 4
MAX_BODY = 4096
MAX_ROWS_PER_SERIE = 1000
DEFAULT_GROUP = 50
MAX_LIMIT = 100
MAX_PAGE = 100000
MAX_TROPHY_ROWS = 100
MAX_ID = 64
MAX_NAME = 64
MAX_TIME = 24 * 3600.0

PATH_RANKING = "/zalvorix/web/api/user/"
PATH_SEND = "/zalvorix/web/api/user/ranking_update/"
PATH_REWARDS = "/zalvorix/web/api/user/rewards/"
PATH_TROPHIES = "/zalvorix/web/api/user/get/trophies/"
PATH_TROPHY_RANKING = "/zalvorix/web/api/user/get/ranking_by_trophies/"
PATH_CLAIM = "/zalvorix/web/api/user/get/reward/"
PATH_VERSION = "/zalvorix/web/appversion.json"
PATH_NAMES = "/qv/flow/display-names"

DEFAULT_NAMES = ["Brave", "Happy", "Speedy", "Sunny", "Lucky", "Jolly", "Turbo", "Rocket", "Comet", "Panda",
                 "Tiger", "Koala", "Otter", "Falcon", "Dragon", "Pixel", "Bolt", "Star", "Zippy", "Breezy"]

_INTEGER = re.compile(r"-?[0-9]{1,10}\Z")
_DECIMAL = re.compile(r"[0-9]{1,7}(\.[0-9]{1,9})?([eE][+-]?[0-9]{1,2})?\Z")
_REWARD_ID = re.compile(r"[0-9a-f]{32}\Z")
# A display-name word as the game's picker keeps it: 1 to 20 characters.
_WORD = re.compile(r"[A-Za-z][A-Za-z'-]{0,19}\Z")


class PeerGone(Exception):
    """The peer fell silent or left before its request was whole: no reply, the connection
    closes."""


class Refused(Exception):
    """A request the server will not act on: the reply is a JSON failure with this text."""

    def __init__(self, text, status=200):
        super().__init__(text)
        self.status = status


# -- the clock and the weeks ----------------------------------------------------------------

class Clock:
    def __init__(self, path=None):
        self.path = path

    def now(self):
        if self.path is None:
            return time.time()
        try:
            with open(self.path, "r", encoding="ascii") as source:
                text = source.read(64).strip()
            value = float(text)
        except (OSError, ValueError, UnicodeDecodeError):
            raise Refused("the server's clock cannot be read", 503) from None
        if not math.isfinite(value) or value < 0 or value > 1e11:
            raise Refused("the server's clock cannot be read", 503)
        return value


def week_of(now):
    return max(1, int((now - WEEK_ONE) // WEEK_SECONDS) + 1)


def week_end(week):
    return WEEK_ONE + week * WEEK_SECONDS


def date_text(seconds):
    return time.strftime("%d.%m.%Y %H:%M:%S", time.gmtime(seconds))


def trace_of(week):
    return (week - 1) % CIRCUITS_PER_CUP + 1


# -- the form's fields ----------------------------------------------------------------------

def parse_form(body, content_type):
    """The fields of an "application/x-www-form-urlencoded" body, each once, as a dict."""
    kind = (content_type or "").split(";")[0].strip().lower()
    if body and kind != "application/x-www-form-urlencoded":
        raise Refused("the form is not url-encoded")
    try:
        text = body.decode("ascii")
        pairs = urllib.parse.parse_qsl(text, keep_blank_values=True, strict_parsing=bool(text),
                                       encoding="utf-8", errors="strict", max_num_fields=8)
    except (UnicodeDecodeError, ValueError):
        raise Refused("the form cannot be read") from None
    fields = {}
    for name, value in pairs:
        if name in fields:
            raise Refused("the field \"%s\" is sent twice" % name[:32])
        fields[name] = value
    return fields


def only(fields, allowed, required):
    for name in fields:
        if name not in allowed:
            raise Refused("the field \"%s\" is not known here" % name[:32])
    for name in required:
        if name not in fields:
            raise Refused("the field \"%s\" is missing" % name)


def integer(fields, name, low, high):
    text = fields[name]
    if not _INTEGER.match(text):
        raise Refused("the field \"%s\" is not an integer" % name)
    value = int(text)
    if value < low or value > high:
        raise Refused("the field \"%s\" is out of range" % name)
    return value


def text_field(fields, name, longest):
    value = fields[name]
    if not value.strip():
        raise Refused("the field \"%s\" is empty" % name)
    if len(value) > longest:
        raise Refused("the field \"%s\" is too long" % name)
    if any(ord(c) < 32 or 0x7f <= ord(c) < 0xa0 or c in "\u2028\u2029\ufeff" for c in value):
        raise Refused("the field \"%s\" holds control characters" % name)
    return value


def seconds_field(fields, name):
    text = fields[name]
    if not _DECIMAL.match(text):
        raise Refused("the field \"%s\" is not a number of seconds" % name)
    value = float(text)
    if not math.isfinite(value) or value <= 0 or value > MAX_TIME:
        raise Refused("the field \"%s\" is out of range" % name)
    return value


# -- the replies ----------------------------------------------------------------------------

def json_body(value):
    return json.dumps(value, separators=(",", ":"), allow_nan=False).encode("ascii")


def failure(text):
    return json_body({"success": False, "error": text})


def names_body(words):
    def escaped(word):
        return word.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("'", "&apos;")

    rows = "".join("<ROW>%s</ROW>" % escaped(word) for word in words)
    return ('<?xml version="1.0" encoding="utf-8"?><DATAPACKET><ROWDATA>%s</ROWDATA></DATAPACKET>' % rows).encode(
        "utf-8")


class GameServer:
    """What the paths answer, given the storage, the clock and the published texts."""

    def __init__(self, store, clock, version, words):
        self.store = store
        self.clock = clock
        self.version_body = json_body({"version": version})
        self.names_body = names_body(words)

    def answer(self, method, path, fields):
        """(status, content type, body) of one request whose form (for a POST) is read."""
        gets = {PATH_VERSION: self.version, PATH_NAMES: self.names, PATH_TROPHY_RANKING: self.trophy_ranking}
        posts = {PATH_RANKING: self.ranking, PATH_SEND: self.send_time, PATH_REWARDS: self.rewards,
                 PATH_TROPHIES: self.trophies, PATH_CLAIM: self.claim}
        table = gets if method == "GET" else posts
        if path not in table:
            if path in gets or path in posts:
                raise Refused("this path is not asked with %s" % method, 405)
            raise Refused("there is no such path", 404)
        if method == "GET":
            return table[path]()
        return table[path](fields)

    def json(self, value):
        return 200, "application/json; charset=utf-8", json_body(value)

    def version(self):
        return 200, "application/json; charset=utf-8", self.version_body

    def names(self):
        return 200, "text/xml; charset=utf-8", self.names_body

    def ranking(self, fields):
        only(fields, ("week", "serie", "page", "limit"), ("week",))
        week = integer(fields, "week", CURRENT_WEEK, 2147483647)
        serie = integer(fields, "serie", 1, storage.SERIES) if "serie" in fields else None
        page = integer(fields, "page", 1, MAX_PAGE) if "page" in fields else None
        limit = integer(fields, "limit", 1, MAX_LIMIT) if "limit" in fields else None
        now = self.clock.now()
        current = week_of(now)
        if week == CURRENT_WEEK:
            week = current
        elif week < 1 or week > current:
            raise Refused("there is no such week")
        series = []
        for number in ([serie] if serie is not None else range(1, storage.SERIES + 1)):
            if page is None and limit is None:
                # Every row, in groups of fifty.
                rows = self.store.ranking(current, week, number, 0, MAX_ROWS_PER_SERIE)
                groups = [rows[at:at + DEFAULT_GROUP] for at in range(0, len(rows), DEFAULT_GROUP)] or [[]]
            else:
                size = limit or DEFAULT_GROUP
                groups = [self.store.ranking(current, week, number, ((page or 1) - 1) * size, size)]
            series.append([{"users": [{"userId": u, "userName": n, "time": t} for u, n, t in group]}
                           for group in groups])
        return self.json({"success": True,
                          "tournament": {"week": week, "currentDate": date_text(now),
                                         "finishDate": date_text(week_end(week))},
                          "trace": trace_of(week), "series": series})

    def send_time(self, fields):
        only(fields, ("userId", "userName", "serie", "time"), ("userId", "userName", "serie", "time"))
        user_id = text_field(fields, "userId", MAX_ID)
        user_name = text_field(fields, "userName", MAX_NAME)
        serie = integer(fields, "serie", 1, storage.SERIES)
        seconds = seconds_field(fields, "time")
        now = self.clock.now()
        self.store.send_time(week_of(now), serie, user_id, user_name, seconds, int(now * 1000))
        return self.json({"success": True})

    def rewards(self, fields):
        only(fields, ("userId",), ("userId",))
        user_id = text_field(fields, "userId", MAX_ID)
        rows = self.store.rewards(week_of(self.clock.now()), user_id)
        return self.json({"success": True,
                          "rewards": [{"id": i, "serie": s, "position": p} for i, s, p in rows]})

    def trophies(self, fields):
        only(fields, ("userId",), ("userId",))
        user_id = text_field(fields, "userId", MAX_ID)
        rows = self.store.trophies(week_of(self.clock.now()), user_id)
        return self.json({"success": True, "trophies": [{"Serie": s, "number": n} for s, n in rows]})

    def trophy_ranking(self):
        rows = self.store.trophy_ranking(week_of(self.clock.now()), MAX_TROPHY_ROWS)
        return self.json({"success": True, "ranking": [{"username": n, "trophies": t} for n, t in rows]})

    def claim(self, fields):
        only(fields, ("rewardId",), ("rewardId",))
        reward_id = fields["rewardId"]
        if not _REWARD_ID.match(reward_id):
            raise Refused("there is no such reward")
        if not self.store.claim(week_of(self.clock.now()), reward_id):
            raise Refused("the reward is not there or was claimed")
        return self.json({"success": True})


# -- HTTP -----------------------------------------------------------------------------------

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "GameServer/1"
    sys_version = ""

    def setup(self):
        # A silent peer is dropped after the server's timeout, and one that trickles its bytes
        # once its handshake or request has taken that long (the server's reaper), so no peer
        # keeps a connection for longer. The TLS handshake runs here on the connection's own
        # thread, not in the accepting one.
        self.server.watch(self.request)
        self.timeout = self.server.request_timeout
        self.request.settimeout(self.timeout)
        if isinstance(self.request, ssl.SSLSocket):
            self.request.do_handshake()
        super().setup()

    def handle_one_request(self):
        # Each request of a kept-alive connection has the whole timeout again.
        self.server.watch(self.request)
        super().handle_one_request()

    def finish(self):
        self.server.unwatch(self.request)
        super().finish()

    def do_GET(self):
        self.serve("GET")

    def do_POST(self):
        self.serve("POST")

    def serve(self, method):
        started = time.monotonic()
        status, kind, body = 500, "application/json; charset=utf-8", failure("the server failed")
        try:
            status, kind, body = self.handle_request(method)
        except PeerGone:
            self.close_connection = True
            self.server.log('%s "%s %s" dropped: the body did not come' % (self.address_string(), method,
                                                                         self.logged_path()))
            return
        except Refused as refusal:
            status, body = refusal.status, failure(str(refusal))
        except storage.StorageError as error:
            self.server.log("storage: %s" % error)
            status, body = 503, failure("the server's storage is not available")
        except Exception as error:  # a fault of the server: answered, logged, never fatal
            self.server.log("fault: %s" % type(error).__name__)
        self.reply(status, kind, body)
        self.server.log('%s "%s %s" %d %d %.0fms' % (self.address_string(), method, self.logged_path(), status,
                                                     len(body), (time.monotonic() - started) * 1000))

    def path_only(self):
        return urllib.parse.urlsplit(self.path).path

    def logged_path(self):
        # The peer's own text: cut short and shown without control characters.
        return "".join(c if "!" <= c <= "~" else "?" for c in self.path_only()[:200])

    def handle_request(self, method):
        if "transfer-encoding" in self.headers:
            self.close_connection = True
            raise Refused("a chunked body is not accepted", 411)
        length_text = self.headers.get("Content-Length")
        length = 0
        if length_text is not None:
            if not re.match(r"[0-9]{1,9}\Z", length_text.strip()):
                self.close_connection = True
                raise Refused("the body's length cannot be read", 400)
            length = int(length_text.strip())
        elif method == "POST":
            self.close_connection = True
            raise Refused("a form needs its length", 411)
        if length > MAX_BODY:
            # Not read: the connection closes after the reply.
            self.close_connection = True
            raise Refused("the body is too large", 413)
        try:
            body = self.rfile.read(length) if length else b""
        except OSError:
            raise PeerGone() from None
        if len(body) != length:
            self.close_connection = True
            raise Refused("the body is shorter than its length", 400)
        fields = parse_form(body, self.headers.get("Content-Type")) if method == "POST" else {}
        return self.server.game.answer(method, self.path_only(), fields)

    def reply(self, status, kind, body):
        try:
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            if self.close_connection:
                self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)
        except OSError:
            self.close_connection = True

    _UNREADABLE = {400: "the request cannot be read", 414: "the request line is too long",
                   431: "a header is too long or there are too many", 501: "this method is not served",
                   505: "this HTTP version is not served"}

    def send_error(self, code, message=None, explain=None):
        # The request line or headers could not be read: a JSON failure in HTTP/1.1 whatever the
        # peer sent (its own words are not echoed), then the connection closes.
        self.close_connection = True
        self.request_version = "HTTP/1.1"
        body = failure(self._UNREADABLE.get(code, "the request cannot be read"))
        try:
            self.send_response(code)
            self.send_header("Content-Type", "application/json; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            if getattr(self, "command", None) != "HEAD":
                self.wfile.write(body)
        except OSError:
            pass
        self.server.log('%s "bad request" %d' % (self.address_string(), code))

    def log_message(self, format, *args):
        pass


class Listener(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    block_on_close = False
    allow_reuse_address = True
    # Fifty players connecting in the same instant are queued, not reset.
    request_queue_size = 128

    def __init__(self, address, game, log, tls, request_timeout, slots):
        host = address[0]
        self.address_family = socket.AF_INET6 if ":" in host else socket.AF_INET
        self.game = game
        self.log = log
        self.tls = tls
        self.request_timeout = request_timeout
        self.slots = slots
        self._watched = {}
        self._watched_lock = threading.Lock()
        super().__init__(address, Handler)

    def watch(self, connection):
        with self._watched_lock:
            self._watched[connection] = time.monotonic()

    def unwatch(self, connection):
        with self._watched_lock:
            self._watched.pop(connection, None)

    def reap_forever(self, stop):
        """Ends the connections whose handshake or request has taken longer than the timeout."""
        while not stop.wait(min(1.0, self.request_timeout / 4)):
            now = time.monotonic()
            with self._watched_lock:
                late = [c for c, since in self._watched.items() if now - since > self.request_timeout]
                for connection in late:
                    del self._watched[connection]
            for connection in late:
                try:
                    # The socket's own shutdown, under a TLS layer too: the handler's read ends.
                    socket.socket.shutdown(connection, socket.SHUT_RDWR)
                except OSError:
                    pass
                self.log("a connection ended: its request took longer than %g s" % self.request_timeout)

    def get_request(self):
        connection, address = self.socket.accept()
        if self.tls is not None:
            connection = self.tls.wrap_socket(connection, server_side=True, do_handshake_on_connect=False)
        return connection, address

    def process_request(self, request, client_address):
        # A bounded number of connections at once; one more is closed at once.
        if not self.slots.acquire(blocking=False):
            self.shutdown_request(request)
            self.log("%s refused: too many connections" % client_address[0])
            return
        super().process_request(request, client_address)

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        self.log("%s connection ended: %s" % (client_address[0], type(error).__name__))

    def base(self, scheme):
        host, port = self.server_address[:2]
        return "%s://%s:%d" % (scheme, "[%s]" % host if ":" in host else host, port)


def split_address(text, option):
    host, _, port = text.rpartition(":")
    host = host.strip("[]")
    if not host or not port.isdigit() or int(port) > 65535:
        raise SystemExit("gameserver: %s wants HOST:PORT, not %r" % (option, text))
    return host, int(port)


def is_loopback(host):
    if host == "localhost":
        return True
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


def load_words(path):
    try:
        with open(path, "r", encoding="utf-8") as source:
            text = source.read(65536 + 1)
    except (OSError, UnicodeDecodeError) as error:
        raise SystemExit("gameserver: the word list %s cannot be read: %s" % (path, type(error).__name__))
    if len(text) > 65536:
        raise SystemExit("gameserver: the word list %s is larger than 64 KiB" % path)
    words = [line.strip() for line in text.splitlines() if line.strip()]
    for number, word in enumerate(words, start=1):
        if not _WORD.match(word):
            raise SystemExit("gameserver: the word list %s has a word that is not one on line %d" % (path, number))
    if not words:
        raise SystemExit("gameserver: the word list %s has no words" % path)
    return words


def main(argv=None):
    parser = argparse.ArgumentParser(description="The game's server.")
    parser.add_argument("--http", help="HOST:PORT for plain HTTP, a loopback host only")
    parser.add_argument("--https", help="HOST:PORT for HTTPS")
    parser.add_argument("--certificate", help="the HTTPS certificate (PEM), with its chain")
    parser.add_argument("--key", help="the certificate's private key (PEM)")
    parser.add_argument("--database", default="gameserver.sqlite3", help="the SQLite file")
    parser.add_argument("--postgres", help="a PostgreSQL connection string, in place of SQLite")
    parser.add_argument("--clock", help="a file with the server's time in seconds since 1970, for tests")
    parser.add_argument("--ready", help="a file that gets the served bases once the server answers")
    parser.add_argument("--version", type=float, default=1.5, help="the published version number")
    parser.add_argument("--names", help="the display-name words, one a line")
    parser.add_argument("--timeout", type=float, default=10.0, help="seconds a connection may stay silent")
    parser.add_argument("--connections", type=int, default=64, help="connections served at once")
    options = parser.parse_args(argv)

    def log(line):
        sys.stderr.write("gameserver: %s\n" % line)
        sys.stderr.flush()

    if not options.http and not options.https:
        raise SystemExit("gameserver: give --http, --https or both")
    if not math.isfinite(options.version):
        raise SystemExit("gameserver: --version wants a number")
    if not (0 < options.timeout <= 600) or not (1 <= options.connections <= 1024):
        raise SystemExit("gameserver: --timeout wants 0 to 600 seconds and --connections 1 to 1024")
    tls = None
    if options.https:
        if not options.certificate or not options.key:
            raise SystemExit("gameserver: --https needs --certificate and --key")
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.minimum_version = ssl.TLSVersion.TLSv1_2
        try:
            tls.load_cert_chain(options.certificate, options.key)
        except (OSError, ssl.SSLError) as error:
            raise SystemExit("gameserver: the certificate %s or its key %s cannot be used: %s"
                             % (options.certificate, options.key, getattr(error, "reason", None) or type(error).__name__))
    plain = split_address(options.http, "--http") if options.http else None
    if plain is not None and not is_loopback(plain[0]):
        raise SystemExit("gameserver: plain HTTP is served on the loopback interface only, not on %s" % plain[0])
    secure = split_address(options.https, "--https") if options.https else None

    dsn = options.postgres or os.environ.get("GAMESERVER_POSTGRES")
    try:
        store = storage.Storage.open_postgres(dsn) if dsn else storage.Storage.open_sqlite(options.database)
    except storage.StorageError as error:
        raise SystemExit("gameserver: %s" % error)
    game = GameServer(store, Clock(options.clock), options.version,
                      load_words(options.names) if options.names else DEFAULT_NAMES)
    slots = threading.BoundedSemaphore(options.connections)
    listeners = []
    try:
        if plain is not None:
            listeners.append((Listener(plain, game, log, None, options.timeout, slots), "http"))
        if secure is not None:
            listeners.append((Listener(secure, game, log, tls, options.timeout, slots), "https"))
    except OSError as error:
        raise SystemExit("gameserver: cannot listen: %s" % error.strerror)
    stop = threading.Event()
    for listener, _ in listeners:
        threading.Thread(target=listener.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True).start()
        threading.Thread(target=listener.reap_forever, args=(stop,), daemon=True).start()
    bases = [listener.base(scheme) for listener, scheme in listeners]
    log("serving %s on %s" % (" and ".join(bases), store.where))
    if options.ready:
        partial = options.ready + ".part"
        with open(partial, "w", encoding="ascii") as ready:
            ready.write("".join(base + "\n" for base in bases))
        os.replace(partial, options.ready)

    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    while not stop.wait(0.5):
        pass
    for listener, _ in listeners:
        listener.shutdown()
        listener.server_close()
    store.close()
    log("stopped")
    return 0


if __name__ == "__main__":
    sys.exit(main())
