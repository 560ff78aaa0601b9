"""The game server's storage: players, weekly series times, the settled weeks with their rewards,
and trophies, in plain parameterised SQL.

SQLite (a file, made on first use) is the default; given a PostgreSQL connection string the
same tables live in PostgreSQL. Both run the same statements: they are written with "?" for
each parameter, which becomes "%s" for PostgreSQL's driver. Every operation runs in one
transaction under one lock, so the request threads never see a half-made change; a failed
operation is rolled back whole.
"""

import hashlib
import hmac
import secrets
import sqlite3
import threading

SCHEMA_VERSION = "1"
SERIES = 7
# Places of a serie that earn a reward when its week ends; the first also earns a trophy.
REWARDED_PLACES = 10

_TABLES = [
    "CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS players (user_id TEXT PRIMARY KEY, user_name TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS series_times (week INTEGER NOT NULL, serie INTEGER NOT NULL,"
    " user_id TEXT NOT NULL REFERENCES players (user_id), time DOUBLE PRECISION NOT NULL,"
    " sent_at BIGINT NOT NULL, PRIMARY KEY (week, serie, user_id))",
    "CREATE TABLE IF NOT EXISTS settled_weeks (week INTEGER PRIMARY KEY)",
    "CREATE TABLE IF NOT EXISTS rewards (id TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES players (user_id),"
    " week INTEGER NOT NULL, serie INTEGER NOT NULL, position INTEGER NOT NULL,"
    " claimed INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS trophies (user_id TEXT NOT NULL REFERENCES players (user_id),"
    " serie INTEGER NOT NULL, number INTEGER NOT NULL, PRIMARY KEY (user_id, serie))",
    "CREATE INDEX IF NOT EXISTS rewards_by_user ON rewards (user_id, claimed)",
]

# The ranking's order: the better time first, then the earlier sent, then the identifier, so
# that equal times always rank alike.
_RANKED = "ORDER BY t.time ASC, t.sent_at ASC, t.user_id ASC"


class StorageError(Exception):
    """The database cannot be opened or used; the message names it without its secrets."""


class Storage:
    """One connection, one lock. `where` names the database in messages (never a password)."""

    def __init__(self, connection, placeholder, where, integrity_errors, database_errors):
        self._connection = connection
        self._placeholder = placeholder
        self.where = where
        self._integrity_errors = integrity_errors
        self._database_errors = database_errors
        self._lock = threading.Lock()
        # Weeks below this are known settled: most requests skip the settlement query.
        self._settled_below = None
        self._pending_settled = None
        self._ranking_key = None
        try:
            self._transaction(self._create)
        except StorageError:
            self.close()
            raise

    # -- the connection ------------------------------------------------------------------

    @staticmethod
    def open_sqlite(path):
        try:
            connection = sqlite3.connect(path, check_same_thread=False, isolation_level=None, timeout=10)
            connection.execute("PRAGMA foreign_keys = ON")
            connection.execute("PRAGMA journal_mode = WAL")
        except sqlite3.Error as error:
            raise StorageError("the database file %s cannot be opened: %s" % (path, error)) from None
        return Storage(connection, "?", "the database file " + path, (sqlite3.IntegrityError,), (sqlite3.Error,))

    @staticmethod
    def open_postgres(dsn):
        try:
            import psycopg2
        except ImportError:
            raise StorageError("PostgreSQL needs Debian's python3-psycopg2") from None
        where = "the PostgreSQL database"
        try:
            connection = psycopg2.connect(dsn, connect_timeout=10)
        except psycopg2.Error as error:
            # The driver's text can repeat the connection string; only its first line is kept,
            # and a password in it is not.
            first = str(error).strip().splitlines()[0] if str(error).strip() else type(error).__name__
            if "password" in first.lower():
                first = "authentication failed"
            raise StorageError("%s cannot be reached: %s" % (where, first)) from None
        return Storage(connection, "%s", where, (psycopg2.IntegrityError,), (psycopg2.Error,))

    def close(self):
        with self._lock:
            try:
                self._connection.close()
            except Exception:
                pass

    def _sql(self, statement):
        return statement if self._placeholder == "?" else statement.replace("?", "%s")

    def _run(self, cursor, statement, parameters=()):
        cursor.execute(self._sql(statement), parameters)
        return cursor

    def _transaction(self, work, *arguments):
        """Runs work(cursor, *arguments) in one transaction; its result, or StorageError."""
        with self._lock:
            cursor = self._connection.cursor()
            try:
                if self._placeholder == "?":
                    cursor.execute("BEGIN IMMEDIATE")
                self._pending_settled = None
                result = work(cursor, *arguments)
                self._connection.commit()
                if self._pending_settled is not None:
                    self._settled_below = self._pending_settled
                return result
            except self._database_errors as error:
                try:
                    self._connection.rollback()
                except self._database_errors:
                    pass
                raise StorageError("%s failed: %s" % (self.where, type(error).__name__)) from None
            finally:
                cursor.close()

    def _create(self, cursor):
        for statement in _TABLES:
            self._run(cursor, statement)
        row = self._run(cursor, "SELECT value FROM meta WHERE name = ?", ("schema",)).fetchone()
        if row is None:
            self._run(cursor, "INSERT INTO meta (name, value) VALUES (?, ?)", ("schema", SCHEMA_VERSION))
        elif row[0] != SCHEMA_VERSION:
            raise StorageError("%s holds tables of another version (%s)" % (self.where, row[0][:16]))
        # The key of the identifiers that rankings show in place of the players' own (made once,
        # kept with the data): a player's own identifier lists and claims its rewards, so it is
        # never handed to other players.
        row = self._run(cursor, "SELECT value FROM meta WHERE name = ?", ("ranking_key",)).fetchone()
        if row is None:
            row = (secrets.token_hex(32),)
            self._run(cursor, "INSERT INTO meta (name, value) VALUES (?, ?)", ("ranking_key", row[0]))
        self._ranking_key = bytes.fromhex(row[0])

    def public_id(self, user_id):
        """The identifier a ranking shows for the player: stable, and not the player's own."""
        return hmac.new(self._ranking_key, user_id.encode("utf-8"), hashlib.sha256).hexdigest()[:32]

    # -- the operations ------------------------------------------------------------------

    def send_time(self, week, serie, user_id, user_name, time, sent_at):
        """Keeps the player's name and, when better than the one kept, the week's series time."""

        def work(cursor):
            self._settle(cursor, week)
            self._run(cursor, "INSERT INTO players (user_id, user_name) VALUES (?, ?) "
                      "ON CONFLICT (user_id) DO UPDATE SET user_name = excluded.user_name", (user_id, user_name))
            self._run(cursor, "INSERT INTO series_times (week, serie, user_id, time, sent_at) VALUES (?, ?, ?, ?, ?) "
                      "ON CONFLICT (week, serie, user_id) DO UPDATE SET time = excluded.time, sent_at = excluded.sent_at "
                      "WHERE excluded.time < series_times.time", (week, serie, user_id, time, sent_at))

        return self._transaction(work)

    def ranking(self, current_week, week, serie, offset, limit):
        """The rows (public id, name, time) of one serie's week, best first, from `offset`."""

        def work(cursor):
            self._settle(cursor, current_week)
            return [(self.public_id(row[0]), row[1], row[2]) for row in self._run(
                cursor, "SELECT t.user_id, p.user_name, t.time FROM series_times t JOIN players p ON p.user_id = t.user_id "
                "WHERE t.week = ? AND t.serie = ? " + _RANKED + " LIMIT ? OFFSET ?",
                (week, serie, limit, offset)).fetchall()]

        return self._transaction(work)

    def rewards(self, current_week, user_id):
        """The player's unclaimed rewards (id, serie, position), oldest week first."""

        def work(cursor):
            self._settle(cursor, current_week)
            return [tuple(row) for row in self._run(
                cursor, "SELECT id, serie, position FROM rewards WHERE user_id = ? AND claimed = 0 "
                "ORDER BY week, serie, position, id", (user_id,)).fetchall()]

        return self._transaction(work)

    def claim(self, current_week, reward_id):
        """Marks the reward claimed; False when there is none of that id or it was claimed."""

        def work(cursor):
            self._settle(cursor, current_week)
            return self._run(cursor, "UPDATE rewards SET claimed = 1 WHERE id = ? AND claimed = 0",
                             (reward_id,)).rowcount == 1

        return self._transaction(work)

    def trophies(self, current_week, user_id):
        """The player's trophies per serie (serie, number), by serie."""

        def work(cursor):
            self._settle(cursor, current_week)
            return [tuple(row) for row in self._run(
                cursor, "SELECT serie, number FROM trophies WHERE user_id = ? ORDER BY serie", (user_id,)).fetchall()]

        return self._transaction(work)

    def trophy_ranking(self, current_week, limit):
        """(name, trophies) of the players with any, most first."""

        def work(cursor):
            self._settle(cursor, current_week)
            return [tuple(row) for row in self._run(
                cursor, "SELECT p.user_name, SUM(t.number) AS total FROM trophies t JOIN players p ON p.user_id = t.user_id "
                "GROUP BY p.user_id, p.user_name ORDER BY total DESC, p.user_name ASC, p.user_id ASC LIMIT ?",
                (limit,)).fetchall()]

        return self._transaction(work)

    def count_rows(self):
        """Rows per table, for the tests and the start-up line."""

        def work(cursor):
            return {table: self._run(cursor, "SELECT COUNT(*) FROM " + table).fetchone()[0]
                    for table in ("players", "series_times", "settled_weeks", "rewards", "trophies")}

        return self._transaction(work)

    # -- the end of a week ---------------------------------------------------------------

    def _settle(self, cursor, current_week):
        """Settles every week before the current one that has times and is not settled yet: the
        first REWARDED_PLACES of each serie get a reward of their place, the first a trophy.
        A week is marked settled first, inside the same transaction, so that two servers on
        one database cannot both settle it: the second one's insert fails and it rolls back."""
        if self._settled_below is not None and self._settled_below >= current_week:
            return
        weeks = [row[0] for row in self._run(
            cursor, "SELECT DISTINCT week FROM series_times WHERE week < ? AND week NOT IN "
            "(SELECT week FROM settled_weeks) ORDER BY week", (current_week,)).fetchall()]
        for week in weeks:
            self._run(cursor, "INSERT INTO settled_weeks (week) VALUES (?)", (week,))
            for serie in range(1, SERIES + 1):
                rows = self._run(cursor, "SELECT t.user_id FROM series_times t WHERE t.week = ? AND t.serie = ? "
                                 + _RANKED + " LIMIT ?", (week, serie, REWARDED_PLACES)).fetchall()
                for place, (user_id,) in enumerate(rows, start=1):
                    self._run(cursor, "INSERT INTO rewards (id, user_id, week, serie, position) VALUES (?, ?, ?, ?, ?)",
                              (secrets.token_hex(16), user_id, week, serie, place))
                    if place == 1:
                        self._run(cursor, "INSERT INTO trophies (user_id, serie, number) VALUES (?, ?, 1) "
                                  "ON CONFLICT (user_id, serie) DO UPDATE SET number = trophies.number + 1",
                                  (user_id, serie))
        # Known only once the transaction has committed.
        self._pending_settled = current_week
