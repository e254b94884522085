// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/PostgresMessageStore.h"

#include "server/PostgresSchema.h"

#include <QLoggingCategory>
#include <QtEndian>
#include <libpq-fe.h>

// Same category name as the SQLite store's, so one logging rule covers both.
Q_DECLARE_LOGGING_CATEGORY(lcPg)
Q_LOGGING_CATEGORY(lcPg, "amarel.server.store", QtWarningMsg)

namespace amarel {
namespace {

using Param = PostgresMessageStore::Param;

// Parameters other than bytes() go as text: strings as UTF-8, numbers as decimal digits the server
// converts to the parameter's type.
Param text(const QString& value) {
    return {value.toUtf8(), false};
}
Param text(char role) {
    return {QByteArray(1, role), false};
}
Param number(qint64 value) {
    return {QByteArray::number(value), false};
}
// Binary format passes message bodies and digests byte for byte, unescaped.
Param bytes(const QByteArray& value) {
    return {value, true};
}

} // namespace

// A result in binary form, cleared however the caller leaves.
class PostgresMessageStore::Result {
public:
    // Takes ownership of the libpq result and clears it on destruction; a moved-from Result holds
    // null.
    explicit Result(PGresult* result)
        : m_result(result) {}
    Result(Result&& other) noexcept
        : m_result(std::exchange(other.m_result, nullptr)) {}
    ~Result() { PQclear(m_result); }
    bool ok() const {
        // A null result, which run() returns while the connection is down, counts as a failure
        // with zero rows, so callers need no separate check.
        const ExecStatusType status = m_result ? PQresultStatus(m_result) : PGRES_FATAL_ERROR;
        return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    }
    int rows() const { return ok() ? PQntuples(m_result) : 0; }
    // PQcmdTuples gives the affected-row count as text, empty for commands without one, which
    // converts to 0.
    qint64 changed() const { return ok() ? QByteArray(PQcmdTuples(m_result)).toLongLong() : 0; }
    // The error's code and first line: its detail may quote the row, room code and all.
    QByteArray error() const {
        if (!m_result)
            return {};
        return QByteArray(PQresultErrorField(m_result, PG_DIAG_SQLSTATE)) + ' ' +
               PQresultErrorField(m_result, PG_DIAG_MESSAGE_PRIMARY);
    }
    QByteArray bytes(int row, int column) const {
        return QByteArray(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
    }
    // Results come in binary, so an eight-byte integer arrives as 8 big-endian bytes; any other
    // length, such as a NULL's 0, gives 0.
    qint64 int64(int row, int column) const {
        if (PQgetlength(m_result, row, column) != 8)
            return 0;
        return qFromBigEndian<qint64>(PQgetvalue(m_result, row, column));
    }

private:
    PGresult* m_result;
};

PostgresMessageStore::PostgresMessageStore(Clock& clock)
    : m_failures(clock) {}

PostgresMessageStore::~PostgresMessageStore() {
    close();
}

bool PostgresMessageStore::open(const QString& url, QString* error) {
    close();
    const QByteArray uri = url.toUtf8();
    // Defaults first: what the URI itself says wins. Keepalives notice a database host that
    // vanished without closing the connection.
    const char* keys[] = {"connect_timeout",
                          "keepalives_idle",
                          "keepalives_interval",
                          "keepalives_count",
                          "application_name",
                          "dbname",
                          nullptr};
    // Paired with the keys by position, times in seconds: a connection attempt gives up after 3,
    // and a silent host is noticed after about 10 + 3 × 5 = 25. The URI goes last as dbname, and
    // expand_dbname=1 parses it as a connection string.
    const char* values[] = {"3", "10", "5", "3", "amarel-relay", uri.constData(), nullptr};
    m_conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        if (error)
            *error = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        close();
        return false;
    }
    PGresult* created = PQexec(m_conn, pgschema::kCreate);
    const bool schemaOk = PQresultStatus(created) == PGRES_COMMAND_OK;
    PQclear(created);
    // prepareAll() may already have written a more specific error; only an empty one is filled
    // from the connection.
    if (!schemaOk || !prepareAll(error) || !listen()) {
        if (error && error->isEmpty())
            *error = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        close();
        return false;
    }
    // Seeds the cached byte total that put(), remove(), keepAck() and takeAcks() then keep
    // current.
    refreshTotal();
    return true;
}

// Prepared statements belong to the session, so this runs on every open and again after each
// reset; the first failure stops it.
bool PostgresMessageStore::prepareAll(QString* error) {
    for (const pgschema::Statement& statement : pgschema::kStatements) {
        PGresult* prepared = PQprepare(m_conn, statement.name, statement.sql, 0, nullptr);
        const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
        PQclear(prepared);
        if (!ok) {
            if (error)
                *error = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
            return false;
        }
    }
    return true;
}

// Subscribes the session to the channel wantedRooms() reads; it too must be redone after a reset.
bool PostgresMessageStore::listen() {
    PGresult* result = PQexec(m_conn, "LISTEN amarel_room_wanted");
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    return ok;
}

// The lease map and cached total go with the session; rooms in m_lost stay for the next
// wantedRooms().
void PostgresMessageStore::close() {
    if (m_conn)
        PQfinish(m_conn); // the server drops this session's leases with it
    m_conn = nullptr;
    m_leases.clear();
    m_totalBytes = 0;
}

bool PostgresMessageStore::isReachable() const {
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

// PQreset reconnects with the original parameters; statements and LISTEN are restored before
// leases are retaken, because takeLease() runs the prepared lease statement.
bool PostgresMessageStore::reconnect() {
    if (!m_conn)
        return false;
    if (isReachable())
        return true;
    PQreset(m_conn);
    if (!isReachable() || !prepareAll(nullptr) || !listen())
        return false;
    // The old session's locks died with it: take them again, or let the room go.
    const QList<QString> held = std::exchange(m_leases, {}).keys();
    for (const QString& room : held) {
        if (!takeLease(room)) {
            // Its members leave, to meet again on the relay that holds it now.
            qCWarning(lcPg) << "a room's lease was taken by another relay during the outage";
            m_lost.append(room);
        }
    }
    refreshTotal();
    return true;
}

// Succeeds only when the ping statement returns exactly one row.
bool PostgresMessageStore::check() {
    return run("ping", {}).rows() == 1;
}

PostgresMessageStore::Result PostgresMessageStore::run(const char* statement,
                                                       const std::vector<Param>& params) {
    // A broken connection is not retried here: reconnecting is the caller's decision.
    if (!isReachable())
        return Result(nullptr);
    // One entry per parameter; each constData() is null-terminated, as text values must be, and
    // stays valid while `params` lives.
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Param& p : params) {
        values.push_back(p.value.constData());
        lengths.push_back(int(p.value.size()));
        formats.push_back(p.binary ? 1 : 0);
    }
    // The final 1 requests every result column in binary, which Result::int64() relies on.
    Result result(PQexecPrepared(m_conn, statement, int(params.size()), values.data(),
                                 lengths.data(), formats.data(), 1));
    // A lost connection is reported once per outage by the caller; a statement the database
    // refuses (a row it will not take, say) at most once a minute, however many come.
    if (!result.ok() && isReachable())
        m_failures.happened("postgresql " + QByteArray(statement) + " failed: " + result.error());
    return result;
}

void PostgresMessageStore::refreshTotal() {
    const Result total = run("total", {});
    if (total.rows() == 1)
        m_totalBytes = total.int64(0, 0);
}

namespace {
// What amarel_put and amarel_keep_ack answer: 0 kept, 1 already kept, 2 room full, 3 store full.
MessageStore::PutResult putResult(qint64 status) {
    // Starts as failed, so the -1 used when no row came back, and any unknown status, remain
    // failures.
    MessageStore::PutResult out;
    out.refusal = MessageStore::Refusal::failed;
    switch (status) {
    case 0:
    case 1:
        out.ok = true;
        out.duplicate = status == 1;
        out.refusal = MessageStore::Refusal::none;
        break;
    case 2:
        out.refusal = MessageStore::Refusal::roomFull;
        break;
    case 3:
        out.refusal = MessageStore::Refusal::storeFull;
        break;
    }
    return out;
}
} // namespace

MessageStore::PutResult PostgresMessageStore::put(const QString& room, char recipient,
                                                  const QString& id, const QByteArray& body,
                                                  qint64 nowMs, const Limits& limits) {
    PutResult out;
    out.refusal = Refusal::failed;
    // The database checks all four limits in one statement and answers one row: the status code,
    // then the store's byte total after the call.
    const Result result =
        run("put", {text(room), text(recipient), text(id), number(nowMs), bytes(body),
                    number(limits.roomMaxMessages), number(limits.roomMaxBytes),
                    number(limits.unpairedRoomMaxBytes), number(limits.totalMaxBytes)});
    if (result.rows() != 1)
        return out;
    m_totalBytes = result.int64(0, 1);
    return putResult(result.int64(0, 0));
}

bool PostgresMessageStore::remove(const QString& room, char recipient, const QString& id) {
    const Result result = run("remove", {text(room), text(recipient), text(id)});
    for (int row = 0; row < result.rows(); ++row)
        m_totalBytes -= result.int64(row, 0);
    return result.rows() > 0;
}

MessageStore::PutResult PostgresMessageStore::keepAck(const QString& room, char recipient,
                                                      const QString& id, qint64 nowMs,
                                                      const Limits& limits) {
    const Result result =
        run("keep_ack", {text(room), text(recipient), text(id), number(nowMs),
                         number(limits.roomMaxMessages), number(limits.roomMaxBytes),
                         number(limits.unpairedRoomMaxBytes), number(limits.totalMaxBytes)});
    if (result.rows() != 1)
        return putResult(-1);
    m_totalBytes = result.int64(0, 1);
    return putResult(result.int64(0, 0));
}

QStringList PostgresMessageStore::takeAcks(const QString& room, char recipient) {
    const Result result = run("take_acks", {text(room), text(recipient)});
    QStringList ids;
    for (int row = 0; row < result.rows(); ++row) {
        // The total drops by each id's byte length, since an acknowledgement counts its id;
        // storedText() keeps a leading U+FEFF.
        m_totalBytes -= result.bytes(row, 0).size();
        ids.append(storedText(result.bytes(row, 0)));
    }
    return ids;
}

QList<MessageStore::Stored> PostgresMessageStore::fetch(const QString& room, char recipient,
                                                        qint64 afterSequence, qint64 notBeforeMs,
                                                        int limit) {
    const Result result = run("fetch", {text(room), text(recipient), number(afterSequence),
                                        number(notBeforeMs), number(limit)});
    QList<Stored> out;
    for (int row = 0; row < result.rows(); ++row)
        out.append(Stored{result.int64(row, 0), result.bytes(row, 1)});
    return out;
}

int PostgresMessageStore::count(const QString& room, char recipient) {
    const Result result = run("count", {text(room), text(recipient)});
    return result.rows() == 1 ? int(result.int64(0, 0)) : 0;
}

std::optional<QByteArray> PostgresMessageStore::boundDigest(const QString& room, char role) {
    const Result result = run("binding", {text(room), text(role)});
    if (result.rows() != 1)
        return std::nullopt;
    return result.bytes(0, 0);
}

bool PostgresMessageStore::bind(const QString& room, char role, const QByteArray& digest,
                                qint64 nowMs) {
    // True only when a row was inserted; a role already bound, or a failure, gives false.
    return run("bind", {text(room), text(role), bytes(digest), number(nowMs)}).changed() > 0;
}

void PostgresMessageStore::touch(const QString& room, char role, qint64 nowMs) {
    run("touch", {text(room), text(role), number(nowMs)});
}

int PostgresMessageStore::pruneOlderThan(qint64 beforeMs) {
    const Result result = run("prune", {number(beforeMs)});
    const int deleted = result.rows() == 1 ? int(result.int64(0, 0)) : 0;
    // A prune spans all rooms, so the total is read back rather than adjusted.
    refreshTotal();
    return deleted;
}

bool PostgresMessageStore::takeLease(const QString& room) {
    // A held lease is not asked for again; the answer is only whether the connection is up.
    if (m_leases.contains(room))
        return isReachable();
    const Result result = run("lease", {text(room)});
    if (result.rows() != 1)
        return false;
    // The row holds a granted flag and a key; the key kept per room is what notifications carry,
    // so a room answered with a flag other than 1 is not recorded.
    if (result.int64(0, 0) != 1) {
        // The relay holding it hands the room over, so that its members come here next.
        run("want", {text(room)});
        return false;
    }
    m_leases.insert(room, result.int64(0, 1));
    return true;
}

// Rooms lost on reconnect come first. Notifications from this session's own backend, such as its
// own want calls, are skipped; each other payload is parsed as a key and every held room with that
// key is returned, a key matching none being dropped.
QStringList PostgresMessageStore::wantedRooms() {
    QStringList rooms = std::exchange(m_lost, {});
    if (!isReachable() || !PQconsumeInput(m_conn))
        return rooms;
    const int self = PQbackendPID(m_conn);
    while (PGnotify* note = PQnotifies(m_conn)) {
        const qint64 key = QByteArray(note->extra).toLongLong();
        if (note->be_pid != self) {
            for (auto it = m_leases.cbegin(); it != m_leases.cend(); ++it) {
                if (it.value() == key)
                    rooms.append(it.key());
            }
        }
        PQfreemem(note);
    }
    return rooms;
}

// The current connection's descriptor for a poll loop; it can change after a reset.
int PostgresMessageStore::wantedSocket() const {
    return isReachable() ? PQsocket(m_conn) : -1;
}

void PostgresMessageStore::releaseLease(const QString& room) {
    // Unlease is sent only for a room in the lease map, so releasing an unheld room does nothing.
    if (m_leases.remove(room))
        run("unlease", {text(room)});
}

} // namespace amarel
