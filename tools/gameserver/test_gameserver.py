"""The game server's own tests, each against a server process of its own on the loopback
interface: the replies of every path, the end of a week with its rewards, claims and trophies,
what survives a restart, the refused requests that store nothing, oversized and malformed HTTP,
fifty clients at once, and the start-up checks (HTTPS with a certificate made here, plain HTTP
on loopback only, a damaged database file).

GAMESERVER_TEST_BACKEND=postgres runs the storage-bound tests against a PostgreSQL cluster that
the tests make in a temporary folder and stop after (initdb refuses root, so as root the cluster
runs as the unprivileged user "nobody"); the default is SQLite.
"""

import http.client
import json
import os
import pwd
import re
import select
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
# No compiled copies left beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import storage  # noqa: E402

SERVER = os.path.join(HERE, "gameserver.py")
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
BACKEND = os.environ.get("GAMESERVER_TEST_BACKEND", "sqlite")
PG_BIN = "/usr/lib/postgresql/15/bin"
CURRENT = "-2147483648"
# Wednesday of week 52 (23 to 29 December 2024).
WEEK_52 = 1735000000

RANKING = "/zalvorix/web/api/user/"
SEND = "/zalvorix/web/api/user/ranking_update/"
REWARDS = "/zalvorix/web/api/user/rewards/"
TROPHIES = "/zalvorix/web/api/user/get/trophies/"
TROPHY_RANKING = "/zalvorix/web/api/user/get/ranking_by_trophies/"
CLAIM = "/zalvorix/web/api/user/get/reward/"
VERSION = "/zalvorix/web/appversion.json"
NAMES = "/qv/flow/display-names"


def wait_for(condition, seconds=10.0, what="the condition"):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.02)
    raise AssertionError("timed out waiting for %s" % what)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class PostgresCluster:
    """A cluster of its own in a temporary folder, on a loopback port, run by an unprivileged
    user when the tests run as root."""

    def __init__(self):
        self.folder = None
        self.run_as = []
        if os.geteuid() == 0:
            try:
                user = pwd.getpwnam("nobody")
            except KeyError:
                raise unittest.SkipTest("PostgreSQL refuses root and there is no user \"nobody\" to run it")
            self.uid, self.gid, self.user = user.pw_uid, user.pw_gid, "nobody"
            if shutil.which("setpriv"):
                self.run_as = ["setpriv", "--reuid=%d" % self.uid, "--regid=%d" % self.gid, "--clear-groups"]
            elif shutil.which("runuser"):
                self.run_as = ["runuser", "-u", "nobody", "--"]
            else:
                raise unittest.SkipTest("PostgreSQL refuses root and neither setpriv nor runuser can run it as nobody")
        else:
            self.uid, self.gid, self.user = os.geteuid(), os.getegid(), pwd.getpwuid(os.geteuid()).pw_name
        if not os.path.exists(os.path.join(PG_BIN, "initdb")):
            raise unittest.SkipTest("PostgreSQL 15 is not installed (tools/install-deps.sh installs it)")
        # Below /tmp when the cluster runs as another user, who may not reach root's own TMPDIR.
        self.folder = tempfile.mkdtemp(prefix="gameserver-pg-", dir="/tmp" if self.run_as else None)
        os.chmod(self.folder, 0o755)
        self.data = os.path.join(self.folder, "data")
        os.makedirs(self.data)
        os.chown(self.data, self.uid, self.gid)
        os.chmod(self.data, 0o700)
        self.port = free_port()
        self.log = os.path.join(self.folder, "log")
        self._pg(["initdb", "-D", self.data, "-A", "trust", "-U", self.user, "--no-sync", "-E", "UTF8"])
        with open(self.log, "w"):
            pass
        os.chown(self.log, self.uid, self.gid)
        self._pg(["pg_ctl", "-D", self.data, "-l", self.log, "-w", "-t", "30", "-o",
                  "-p %d -c listen_addresses=127.0.0.1 -k %s -c fsync=off" % (self.port, self.data), "start"])
        self.databases = 0

    def _pg(self, command):
        done = subprocess.run(self.run_as + [os.path.join(PG_BIN, command[0])] + command[1:], cwd=self.folder,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        if done.returncode != 0:
            raise AssertionError("%s failed: %s" % (command[0], done.stdout.decode(errors="replace")[-2000:]))

    def new_database(self):
        import psycopg2
        self.databases += 1
        name = "game%d" % self.databases
        connection = psycopg2.connect(host="127.0.0.1", port=self.port, user=self.user, dbname="postgres")
        connection.autocommit = True
        with connection.cursor() as cursor:
            cursor.execute("CREATE DATABASE " + name)
        connection.close()
        return "host=127.0.0.1 port=%d user=%s dbname=%s" % (self.port, self.user, name)

    def stop(self):
        if self.folder is None:
            return
        try:
            self._pg(["pg_ctl", "-D", self.data, "-m", "immediate", "-w", "stop"])
        finally:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None


CLUSTER = None


def setUpModule():
    global CLUSTER
    if BACKEND == "postgres":
        CLUSTER = PostgresCluster()


def tearDownModule():
    if CLUSTER is not None:
        CLUSTER.stop()


class Server:
    """A server process on a loopback port with its clock in a file of the test's."""

    def __init__(self, folder, database, extra=(), clock=WEEK_52, https=None):
        self.folder = folder
        self.clock_file = os.path.join(folder, "clock")
        self.set_clock(clock)
        self.ready = os.path.join(folder, "ready")
        if os.path.exists(self.ready):
            os.remove(self.ready)
        command = [PYTHON, SERVER, "--http", "127.0.0.1:0", "--clock", self.clock_file, "--ready", self.ready]
        environment = dict(os.environ)
        if database.startswith("host="):
            environment["GAMESERVER_POSTGRES"] = database
        else:
            command += ["--database", database]
        if https is not None:
            command += ["--https", "127.0.0.1:0", "--certificate", https[0], "--key", https[1]]
        self.log_path = os.path.join(folder, "server.log")
        self.log = open(self.log_path, "ab")
        self.process = subprocess.Popen(command + list(extra), stdout=self.log, stderr=self.log, env=environment)
        wait_for(lambda: os.path.exists(self.ready) or self.process.poll() is not None, what="the server to start")
        if self.process.poll() is not None:
            raise AssertionError("the server did not start: " + self.log_text())
        with open(self.ready) as ready:
            self.bases = ready.read().split()
        self.port = int(self.bases[0].rsplit(":", 1)[1])

    def set_clock(self, seconds):
        with open(self.clock_file + ".part", "w") as clock:
            clock.write("%d\n" % seconds)
        os.replace(self.clock_file + ".part", self.clock_file)

    def log_text(self):
        self.log.flush()
        with open(self.log_path, "rb") as log:
            return log.read().decode(errors="replace")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()

    def request(self, method, path, body=None, headers=None):
        """(status, headers, body bytes)."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            sent = dict(headers or {})
            if body is not None and "Content-Type" not in sent:
                sent["Content-Type"] = "application/x-www-form-urlencoded"
            connection.request(method, path, body=body, headers=sent)
            reply = connection.getresponse()
            return reply.status, dict(reply.getheaders()), reply.read()
        finally:
            connection.close()

    def post(self, path, fields):
        status, _, body = self.request("POST", path, urllib.parse.urlencode(fields).encode())
        return status, json.loads(body)

    def get(self, path):
        status, _, body = self.request("GET", path)
        return status, body


def make_store(database):
    return storage.Storage.open_postgres(database) if database.startswith("host=") else storage.Storage.open_sqlite(
        database)


class ServerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="gameserver-test-")
        self.database = CLUSTER.new_database() if CLUSTER is not None else os.path.join(self.folder, "game.sqlite3")
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, **options):
        server = Server(self.folder, self.database, **options)
        self.servers.append(server)
        return server

    def rows(self):
        store = make_store(self.database)
        try:
            return store.count_rows()
        finally:
            store.close()

    def send(self, server, user, name, serie, seconds):
        return server.post(SEND, [("userId", user), ("userName", name), ("serie", str(serie)), ("time", seconds)])


class ProtocolTests(ServerTest):
    def test_every_path_answers_in_the_clients_format(self):
        server = self.start()
        status, headers, body = server.request("GET", VERSION)
        self.assertEqual((status, body), (200, b'{"version":1.5}'))
        self.assertEqual(headers["Content-Type"], "application/json; charset=utf-8")

        status, headers, body = server.request("GET", NAMES)
        self.assertEqual(status, 200)
        self.assertTrue(headers["Content-Type"].startswith("text/xml"))
        root = ElementTree.fromstring(body)
        self.assertEqual(root.tag, "DATAPACKET")
        words = [node.text for node in list(root)[0]]
        self.assertGreater(len(words), 3)
        self.assertTrue(all(word.isalpha() for word in words), words)

        status, _, body = server.request("POST", SEND, b"userId=id-pim&userName=Brave+Happy+Otter&serie=3&time=75.5")
        self.assertEqual((status, body), (200, b'{"success":true}'))
        self.assertEqual(self.send(server, "id-bo", "Sunny Jolly Star", 3, "70.25"), (200, {"success": True}))
        # A slower time keeps the better one (the row shows 69.5 below, not 80); a faster one
        # replaces it and the new name shows.
        self.assertEqual(self.send(server, "id-pim", "Lucky Pim", 3, "69.5"), (200, {"success": True}))
        self.assertEqual(self.send(server, "id-pim", "Lucky Pim", 3, "80"), (200, {"success": True}))

        status, headers, body = server.request("POST", RANKING, b"week=-2147483648&serie=3&page=1&limit=50",
                                               {"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(status, 200)
        # A row names its player by an identifier of the ranking's own: the player's identifier
        # lists and claims its rewards and is not shown to the others.
        store = make_store(self.database)
        pim, bo = store.public_id("id-pim"), store.public_id("id-bo")
        store.close()
        self.assertEqual(len({pim, bo, "id-pim", "id-bo"}), 4)
        self.assertEqual(body, b'{"success":true,"tournament":{"week":52,"currentDate":"24.12.2024 00:26:40",'
                               b'"finishDate":"30.12.2024 00:00:00"},"trace":4,"series":[[{"users":['
                               b'{"userId":"' + pim.encode() + b'","userName":"Lucky Pim","time":69.5},'
                               b'{"userId":"' + bo.encode() + b'","userName":"Sunny Jolly Star","time":70.25}]}]]}')

        # The cups screen's request: every serie, serie n at element n - 1.
        status, reply = server.post(RANKING, [("week", CURRENT)])
        self.assertEqual(len(reply["series"]), 7)
        self.assertEqual([len(serie[0]["users"]) for serie in reply["series"]], [0, 0, 2, 0, 0, 0, 0])
        # Pages: the second of one row each holds the second place.
        status, reply = server.post(RANKING, [("week", "52"), ("serie", "3"), ("page", "2"), ("limit", "1")])
        self.assertEqual([row["userId"] for row in reply["series"][0][0]["users"]], [bo])

        self.assertEqual(server.post(REWARDS, [("userId", "id-pim")]), (200, {"success": True, "rewards": []}))
        self.assertEqual(server.post(TROPHIES, [("userId", "id-pim")]), (200, {"success": True, "trophies": []}))
        self.assertEqual(server.get(TROPHY_RANKING), (200, b'{"success":true,"ranking":[]}'))

    def test_a_finished_week_pays_its_places_once_and_everything_survives_a_restart(self):
        server = self.start()
        for user, name, seconds in (("a", "Ann", "61"), ("b", "Bea", "62"), ("c", "Cy", "63")):
            self.assertTrue(self.send(server, user, name, 1, seconds)[1]["success"])
        self.assertTrue(self.send(server, "b", "Bea", 2, "50")[1]["success"])
        # Week 53, its circuit the first of the cup.
        server.set_clock(WEEK_52 + 7 * 24 * 3600)
        status, reply = server.post(RANKING, [("week", CURRENT), ("serie", "1"), ("page", "1"), ("limit", "50")])
        self.assertEqual((reply["tournament"]["week"], reply["trace"], reply["series"][0][0]["users"]), (53, 1, []))
        last = server.post(RANKING, [("week", "52"), ("serie", "1"), ("page", "1"), ("limit", "50")])[1]
        self.assertEqual([row["userName"] for row in last["series"][0][0]["users"]], ["Ann", "Bea", "Cy"])

        rewards = server.post(REWARDS, [("userId", "b")])[1]["rewards"]
        self.assertEqual([(r["serie"], r["position"]) for r in rewards], [(1, 2), (2, 1)])
        self.assertEqual(server.post(TROPHIES, [("userId", "b")])[1]["trophies"], [{"Serie": 2, "number": 1}])
        self.assertEqual(json.loads(server.get(TROPHY_RANKING)[1])["ranking"],
                         [{"username": "Ann", "trophies": 1}, {"username": "Bea", "trophies": 1}])

        claimed = rewards[0]["id"]
        self.assertEqual(server.post(CLAIM, [("rewardId", claimed)]), (200, {"success": True}))
        again = server.post(CLAIM, [("rewardId", claimed)])
        self.assertEqual((again[0], again[1]["success"]), (200, False))
        self.assertEqual([r["id"] for r in server.post(REWARDS, [("userId", "b")])[1]["rewards"]], [rewards[1]["id"]])

        # A new process on the same data: nothing settled twice, the claim kept.
        server.stop()
        self.servers.remove(server)
        server = self.start(clock=WEEK_52 + 7 * 24 * 3600 + 60)
        self.assertEqual([r["id"] for r in server.post(REWARDS, [("userId", "b")])[1]["rewards"]], [rewards[1]["id"]])
        self.assertEqual(server.post(CLAIM, [("rewardId", claimed)])[1]["success"], False)
        self.assertEqual(self.rows()["rewards"], 4)
        self.assertEqual(self.rows()["trophies"], 2)
        # A week later again: week 53 had no times, nothing more is paid.
        server.set_clock(WEEK_52 + 14 * 24 * 3600)
        self.assertEqual(server.post(RANKING, [("week", CURRENT)])[1]["tournament"]["week"], 54)
        self.assertEqual(self.rows()["rewards"], 4)


class RefusalTests(ServerTest):
    def test_refused_requests_answer_a_json_failure_and_store_nothing(self):
        server = self.start()
        good = {"userId": "id-1", "userName": "Pim", "serie": "2", "time": "75.5"}

        def score(**changes):
            fields = dict(good, **changes)
            return urllib.parse.urlencode([(k, v) for k, v in fields.items() if v is not None]).encode()

        form = {"Content-Type": "application/x-www-form-urlencoded"}
        cases = [
            ("serie 0", SEND, score(serie="0")),
            ("serie 8", SEND, score(serie="8")),
            ("serie not a number", SEND, score(serie="two")),
            ("serie too many digits", SEND, score(serie="00000000001")),
            ("time negative", SEND, score(time="-3")),
            ("time zero", SEND, score(time="0")),
            ("time not a number", SEND, score(time="nan")),
            ("time infinite", SEND, score(time="inf")),
            ("time overflowing", SEND, score(time="9e99")),
            ("time over a day", SEND, score(time="86401")),
            ("time with a comma", SEND, score(time="75,5")),
            ("no user id", SEND, score(userId=None)),
            ("empty user id", SEND, score(userId="")),
            ("user id too long", SEND, score(userId="x" * 65)),
            ("name too long", SEND, score(userName="n" * 65)),
            ("name of blanks", SEND, score(userName="   ")),
            ("name with a control character", SEND, score(userName="Pim\x07")),
            ("name with a line break", SEND, score(userName="Pim\nBo")),
            ("unknown field", SEND, score() + b"&admin=1"),
            ("field twice", SEND, score() + b"&serie=3"),
            ("not utf-8", SEND, score(userName=None) + b"&userName=%ff%fe"),
            ("not a form", SEND, b"garbage without equals"),
            ("week missing", RANKING, b"serie=1"),
            ("week in the future", RANKING, b"week=60"),
            ("week zero", RANKING, b"week=0"),
            ("week past 32 bits", RANKING, b"week=2147483648"),
            ("limit over a hundred", RANKING, b"week=1&limit=101"),
            ("page zero", RANKING, b"week=1&page=0"),
            ("rewards without a user", REWARDS, b""),
            ("trophies for an over-long user", TROPHIES, b"userId=" + b"y" * 65),
            ("claim of a made-up id", CLAIM, b"rewardId=1"),
            ("claim of an unknown id", CLAIM, b"rewardId=" + b"0" * 32),
            ("claim with SQL in it", CLAIM, b"rewardId=%27%20OR%20%271%27%3D%271"),
        ]
        for name, path, body in cases:
            with self.subTest(name):
                status, _, reply = server.request("POST", path, body, form)
                self.assertEqual(status, 200)
                self.assertEqual(json.loads(reply)["success"], False, reply)
        status, _, reply = server.request("POST", SEND, score(), {"Content-Type": "multipart/form-data; boundary=x"})
        self.assertEqual(json.loads(reply)["success"], False)
        self.assertEqual(self.rows(), {"players": 0, "series_times": 0, "settled_weeks": 0, "rewards": 0,
                                       "trophies": 0})
        # The good form itself is stored.
        self.assertEqual(server.request("POST", SEND, score(), form)[0], 200)
        self.assertEqual(self.rows()["series_times"], 1)

    def test_oversized_malformed_and_silent_requests_end_cleanly(self):
        server = self.start(extra=["--timeout", "1"])

        def raw(data, read=True):
            with socket.create_connection(("127.0.0.1", server.port), timeout=10) as peer:
                peer.sendall(data)
                if not read:
                    return b""
                reply = b""
                while True:
                    piece = peer.recv(65536)
                    if not piece:
                        return reply
                    reply += piece

        def status_of(reply):
            return int(reply.split(b" ", 2)[1]) if reply.startswith(b"HTTP/1.1 ") else None

        cases = [
            ("a body past the limit, not read", b"POST " + SEND.encode() + b" HTTP/1.1\r\nHost: x\r\n"
             b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 1000000\r\n\r\n", 413),
            ("a chunked body", b"POST " + SEND.encode() + b" HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
             b"5\r\nweek=\r\n0\r\n\r\n", 411),
            ("a form without its length", b"POST " + RANKING.encode() + b" HTTP/1.1\r\nHost: x\r\nConnection: close"
             b"\r\n\r\n", 411),
            ("a length that is not a number", b"POST " + RANKING.encode() + b" HTTP/1.1\r\nHost: x\r\n"
             b"Content-Length: -5\r\n\r\n", 400),
            ("a header line past 8 KiB", b"GET " + VERSION.encode() + b" HTTP/1.1\r\nHost: x\r\nX-Long: "
             + b"a" * 20000 + b"\r\n\r\n", 431),
            ("a request line past 64 KiB", b"GET /" + b"a" * 70000 + b" HTTP/1.1\r\n\r\n", 414),
            ("not HTTP", b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03" + b"\x00" * 40 + b"\r\n\r\n", 400),
            ("another method", b"DELETE " + RANKING.encode() + b" HTTP/1.1\r\nHost: x\r\n\r\n", 501),
            ("a post to a get path", b"POST " + VERSION.encode() + b" HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n"
             b"Connection: close\r\n\r\n", 405),
            ("an unknown path", b"GET /zalvorix/web/api/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 404),
        ]
        for name, data, expected in cases:
            with self.subTest(name):
                reply = raw(data)
                self.assertEqual(status_of(reply), expected, reply[:200])
                body = reply.split(b"\r\n\r\n", 1)[1]
                if expected not in (414, 431, 400) or body:
                    self.assertEqual(json.loads(body)["success"], False)

        # A peer that sends half a request and falls silent is dropped after the timeout, while
        # the others are served.
        with socket.create_connection(("127.0.0.1", server.port), timeout=10) as silent:
            silent.sendall(b"POST " + SEND.encode() + b" HTTP/1.1\r\nContent-Length: 40\r\n\r\nuserId=")
            started = time.monotonic()
            self.assertEqual(server.get(VERSION)[0], 200)
            self.assertEqual(silent.recv(100), b"")
            self.assertLess(time.monotonic() - started, 5)
        # One that trickles its request a byte at a time, each well within the timeout, is
        # dropped once the request has taken the timeout all the same.
        with socket.create_connection(("127.0.0.1", server.port), timeout=10) as trickle:
            started = time.monotonic()
            closed = False
            for byte in (b"GET " + VERSION.encode() + b" HTTP/1.1\r\nX-Slow: " + b"a" * 200):
                try:
                    trickle.sendall(bytes([byte]))
                    readable, _, _ = select.select([trickle], [], [], 0.1)
                    closed = bool(readable) and trickle.recv(100) == b""
                except OSError:
                    closed = True
                if closed or time.monotonic() - started > 8:
                    break
            self.assertTrue(closed, "the trickling peer was dropped")
            self.assertLess(time.monotonic() - started, 4)
        self.assertEqual(self.rows()["players"], 0)
        self.assertEqual(server.get(VERSION)[0], 200)
        self.assertNotIn("Traceback", server.log_text())

    def test_fifty_clients_at_once_lose_nothing_and_their_refusals_store_nothing(self):
        server = self.start()
        clients = 50
        barrier = threading.Barrier(clients)
        answers = [None] * clients

        def client(number):
            barrier.wait(10)
            good = self.send(server, "player-%02d" % number, "Player %d" % number, 5, "%d.5" % (100 + number))
            bad = self.send(server, "bad-%02d" % number, "Bad", 5, "-1")
            answers[number] = (good, bad)

        threads = [threading.Thread(target=client, args=(n,)) for n in range(clients)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(30)
        self.assertTrue(all(answer is not None for answer in answers), "every client had its answers")
        self.assertTrue(all(good == (200, {"success": True}) for good, _ in answers))
        self.assertTrue(all(bad[1]["success"] is False for _, bad in answers))
        rows = server.post(RANKING, [("week", CURRENT), ("serie", "5"), ("page", "1"), ("limit", "50")])[1]
        self.assertEqual([row["userName"] for row in rows["series"][0][0]["users"]],
                         ["Player %d" % n for n in range(clients)])
        counts = self.rows()
        self.assertEqual((counts["players"], counts["series_times"]), (clients, clients))


class FuzzTests(ServerTest):
    """Mutated forms and raw requests, seeded and bounded (GAMESERVER_FUZZ_CASES and
    GAMESERVER_FUZZ_SEED run more or others): every form is either answered or refused with a
    JSON failure, a refused one stores nothing, and the server answers a good request after."""

    SEEDS = [
        (SEND, b"userId=id-1&userName=Brave%20Happy%20Otter&serie=3&time=75.5"),
        (RANKING, b"week=-2147483648&serie=3&page=1&limit=50"),
        (RANKING, b"week=52"),
        (REWARDS, b"userId=id-1"),
        (TROPHIES, b"userId=id-1"),
        (CLAIM, b"rewardId=0123456789abcdef0123456789abcdef"),
    ]
    ALPHABET = b"=&%+-.0123456789eE abcxyz\x00\xff\n;"

    def mutate(self, chance, body):
        data = bytearray(body)
        for _ in range(chance.randint(1, 4)):
            kind = chance.randrange(5)
            at = chance.randint(0, len(data))
            if kind == 0 and data:
                del data[min(at, len(data) - 1)]
            elif kind == 1:
                data[at:at] = bytes([chance.choice(self.ALPHABET)])
            elif kind == 2 and data:
                data[min(at, len(data) - 1)] = chance.randrange(256)
            elif kind == 3:
                data = data[:at]
            else:
                data[at:at] = data[chance.randint(0, len(data)):][:chance.randint(0, 40)]
        return bytes(data)

    def test_mutated_forms_are_answered_or_refused_and_refusals_store_nothing(self):
        import random
        sys.path.insert(0, HERE)
        import gameserver
        cases = int(os.environ.get("GAMESERVER_FUZZ_CASES", "1500"))
        chance = random.Random(int(os.environ.get("GAMESERVER_FUZZ_SEED", "223")))
        store = make_store(self.database)
        clock = os.path.join(self.folder, "clock")
        with open(clock, "w") as file:
            file.write("%d" % WEEK_52)
        game = gameserver.GameServer(store, gameserver.Clock(clock), 1.5, gameserver.DEFAULT_NAMES)
        answered = refused = 0
        try:
            for _ in range(cases):
                path, seed = chance.choice(self.SEEDS)
                body = self.mutate(chance, seed)
                before = store.count_rows()
                try:
                    fields = gameserver.parse_form(body, "application/x-www-form-urlencoded")
                    status, _, reply = game.answer("POST", path, fields)
                except gameserver.Refused:
                    refused += 1
                    self.assertEqual(store.count_rows(), before, body)
                    continue
                answered += 1
                self.assertEqual(status, 200)
                self.assertIs(json.loads(reply)["success"], True, body)
        finally:
            store.close()
        self.assertGreater(answered, 0)
        self.assertGreater(refused, 0)

    def test_mutated_raw_requests_never_stop_the_server(self):
        import random
        server = self.start(extra=["--timeout", "0.5"])
        chance = random.Random(int(os.environ.get("GAMESERVER_FUZZ_SEED", "223")))
        template = (b"POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                    b"Content-Length: %d\r\nConnection: close\r\n\r\n%s")
        for _ in range(int(os.environ.get("GAMESERVER_FUZZ_CASES", "1500")) // 10):
            path, body = chance.choice(self.SEEDS)
            request = self.mutate(chance, template % (path.encode(), len(body), body))
            with socket.create_connection(("127.0.0.1", server.port), timeout=10) as peer:
                try:
                    peer.sendall(request)
                    peer.shutdown(socket.SHUT_WR)
                    reply = b""
                    while True:
                        piece = peer.recv(65536)
                        if not piece:
                            break
                        reply += piece
                except ConnectionResetError:
                    continue
            # Each reply (a request cut in two by a mutated length is two) is a JSON failure or
            # answer of its announced length.
            while reply:
                self.assertTrue(reply.startswith(b"HTTP/1.1 "), reply[:100])
                head, _, rest = reply.partition(b"\r\n\r\n")
                length = int(re.search(rb"\r\nContent-Length: ([0-9]+)", head).group(1))
                self.assertIn("success", json.loads(rest[:length]), reply[:300])
                reply = rest[length:]
        self.assertEqual(server.get(VERSION), (200, b'{"version":1.5}'))
        self.assertNotIn("fault:", server.log_text())


@unittest.skipIf(BACKEND != "sqlite", "the start-up checks do not depend on the storage")
class StartTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="gameserver-start-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def run_server(self, *arguments, environment=None):
        return subprocess.run([PYTHON, SERVER] + list(arguments), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=30, cwd=self.folder, env=dict(os.environ, **(environment or {})))

    def test_refusals_at_start_name_what_is_wrong(self):
        damaged = os.path.join(self.folder, "damaged.sqlite3")
        with open(damaged, "wb") as file:
            file.write(b"SQLite format 3\x00" + b"\xff" * 200)
        words = os.path.join(self.folder, "words.txt")
        with open(words, "w") as file:
            file.write("Brave\nTwo words\n")
        cases = [
            (["--http", "127.0.0.1:0", "--names", words], "words.txt has a word that is not one on line 2"),
            (["--http", "0.0.0.0:0"], "loopback"),
            (["--http", "192.0.2.1:0"], "loopback"),
            (["--https", "127.0.0.1:0"], "--certificate"),
            (["--https", "127.0.0.1:0", "--certificate", "missing.pem", "--key", "missing.key"], "missing.pem"),
            (["--http", "127.0.0.1:0", "--database", damaged], "damaged.sqlite3"),
            (["--http", "127.0.0.1:0", "--database", os.path.join(self.folder, "no", "such", "folder.db")],
             "folder.db"),
            ([], "--http"),
        ]
        for arguments, named in cases:
            with self.subTest(" ".join(arguments)):
                done = self.run_server(*arguments)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(named, done.stderr.decode())
                self.assertNotIn("Traceback", done.stderr.decode())
        with open(damaged, "rb") as file:
            self.assertEqual(file.read()[:16], b"SQLite format 3\x00", "a damaged file is left as it was")
        # A database that cannot be reached is named without its connection string's secret.
        done = self.run_server("--http", "127.0.0.1:0", environment={
            "GAMESERVER_POSTGRES": "host=127.0.0.1 port=%d user=game password=hunter2 dbname=game" % free_port()})
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("PostgreSQL", done.stderr.decode())
        self.assertNotIn("hunter2", done.stderr.decode())

    def test_https_with_the_callers_certificate_beside_plain_http(self):
        authority = os.path.join(self.folder, "authority")
        make_certificates(self.folder)
        server = Server(self.folder, os.path.join(self.folder, "game.sqlite3"),
                        https=(os.path.join(self.folder, "server.pem"), os.path.join(self.folder, "server.key")))
        try:
            self.assertEqual(len(server.bases), 2)
            secure_port = int(server.bases[1].rsplit(":", 1)[1])
            trusted = ssl.create_default_context(cafile=authority + ".pem")
            connection = http.client.HTTPSConnection("127.0.0.1", secure_port, context=trusted, timeout=10)
            connection.request("POST", SEND, body=b"userId=u&userName=U&serie=1&time=60",
                               headers={"Content-Type": "application/x-www-form-urlencoded"})
            self.assertEqual(connection.getresponse().read(), b'{"success":true}')
            connection.close()
            # A client that does not trust the authority is refused in the handshake.
            with self.assertRaises(ssl.SSLError):
                untrusted = http.client.HTTPSConnection("127.0.0.1", secure_port, timeout=10,
                                                        context=ssl.create_default_context())
                untrusted.request("GET", VERSION)
            # Plain HTTP on the TLS port gets no reply of the game, and the server goes on.
            with socket.create_connection(("127.0.0.1", secure_port), timeout=10) as plain:
                plain.sendall(b"GET " + VERSION.encode() + b" HTTP/1.1\r\nHost: x\r\n\r\n")
                self.assertNotIn(b"version", plain.recv(4096))
            self.assertEqual(server.get(VERSION), (200, b'{"version":1.5}'))
        finally:
            server.stop()


def make_certificates(folder):
    """An authority of the test's own and a server certificate it signed for 127.0.0.1:
    authority.pem, server.pem and server.key in the folder."""

    def openssl(*arguments):
        subprocess.run(["openssl"] + list(arguments), cwd=folder, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)

    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
            "authority.key", "-out", "authority.pem", "-days", "2", "-subj", "/CN=Game server test authority",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign")
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "server.key",
            "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(folder, "server.ext"), "w") as extensions:
        extensions.write("subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "authority.pem", "-CAkey", "authority.key",
            "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


if __name__ == "__main__":
    unittest.main()
