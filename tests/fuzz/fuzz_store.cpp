// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The relay's store under sequences of keeps, deliveries and acknowledgements decoded from the
// input, with ids and bodies at and beyond the limits, against a model of what it promises:
// byte totals never negative nor above the limits, what is delivered is what was kept, in
// order, and acknowledgements come back as they were kept. Only the public interface is used.
#include "server/SqliteMessageStore.h"

#include <QLoggingCategory>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <sqlite3.h>
#include <vector>

// glibc's own allocator, beside the sanitizer's.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

using namespace amarel;

namespace {

// Says which promise broke before stopping.
[[noreturn]] void broken(int line) {
    std::fprintf(stderr, "broken at line %d\n", line);
    std::abort();
}
#define check(condition) ((condition) ? void() : broken(__LINE__))

class Input {
public:
    Input(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint16_t word() { return uint16_t(byte() | (byte() << 8)); }
    QByteArray bytes(size_t n) {
        n = std::min(n, m_size - std::min(m_at, m_size));
        QByteArray out(reinterpret_cast<const char*>(m_data + m_at), qsizetype(n));
        m_at += n;
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

const QStringList& rooms() {
    static const QStringList all{QStringLiteral("r"), QString::fromUtf8("zwölf-ß"),
                                 QString(64, QLatin1Char('x'))};
    return all;
}

// Short ids that collide often, ids around the length the relay allows, and ids of any
// UTF-16 or UTF-8 from the input (lone surrogates, NUL).
QString readId(Input& in) {
    const uint8_t mode = in.byte();
    switch (mode % 4) {
    case 0:
        return QStringLiteral("n") + QString::number(mode / 4 % 4);
    case 1: {
        const int length = in.byte();
        return QString(length, QLatin1Char('i')) + QString::number(mode / 4 % 3);
    }
    case 2: {
        const QByteArray raw = in.bytes(2 * (in.byte() % 80));
        return QString(reinterpret_cast<const QChar*>(raw.constData()), raw.size() / 2);
    }
    default:
        return QString::fromUtf8(in.bytes(in.byte() % 100));
    }
}

struct Kept {
    QByteArray id; // as UTF-8: how the store compares ids
    QByteArray body;
    qint64 createdMs;
};
struct Ack {
    QByteArray id;
    qint64 createdMs;
};
struct Member {
    QByteArray digest;
    qint64 lastSeenMs;
};
using Key = std::pair<QString, char>;

struct Model {
    std::map<Key, std::vector<Kept>> kept;
    std::map<Key, std::vector<Ack>> acks;
    std::map<Key, Member> members;

    // An acknowledgement takes the bytes of its id.
    qint64 roomBytes(const QString& room) const {
        qint64 sum = 0;
        for (char r : {'a', 'b'}) {
            if (auto it = kept.find({room, r}); it != kept.end())
                for (const Kept& k : it->second)
                    sum += k.body.size();
            if (auto it = acks.find({room, r}); it != acks.end())
                for (const Ack& a : it->second)
                    sum += a.id.size();
        }
        return sum;
    }
    qint64 roomLimit(const Key& key, const MessageStore::Limits& limits) const {
        return members.count(key) ? limits.roomMaxBytes
                                  : std::min(limits.roomMaxBytes, limits.unpairedRoomMaxBytes);
    }
    qint64 roomCount(const QString& room) const {
        qint64 n = 0;
        for (char r : {'a', 'b'}) {
            if (auto it = kept.find({room, r}); it != kept.end())
                n += qint64(it->second.size());
        }
        return n;
    }
    qint64 totalBytes() const {
        qint64 sum = 0;
        for (const auto& [key, list] : kept)
            for (const Kept& k : list)
                sum += k.body.size();
        for (const auto& [key, list] : acks)
            for (const Ack& a : list)
                sum += a.id.size();
        return sum;
    }
    const Kept* find(const Key& key, const QByteArray& id) const {
        auto it = kept.find(key);
        if (it == kept.end())
            return nullptr;
        for (const Kept& k : it->second)
            if (k.id == id)
                return &k;
        return nullptr;
    }
    void prune(qint64 beforeMs) {
        for (auto it = members.begin(); it != members.end();) {
            if (it->second.lastSeenMs < beforeMs) {
                kept.erase(it->first);
                acks.erase(it->first);
                it = members.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [key, list] : kept)
            std::erase_if(list, [&](const Kept& k) { return k.createdMs < beforeMs; });
        for (auto& [key, list] : acks)
            std::erase_if(list, [&](const Ack& a) { return a.createdMs < beforeMs; });
    }
};

// SQLite (not instrumented) allocates on every statement; through the sanitizer's allocator
// and quarantine that was most of the time of an input. Its memory comes from glibc instead.
namespace libcHeap {
constexpr size_t kHeader = 16;
void* allocate(int n) {
    auto* block = static_cast<char*>(__libc_malloc(size_t(n) + kHeader));
    if (!block)
        return nullptr;
    std::memcpy(block, &n, sizeof n);
    return block + kHeader;
}
void release(void* p) {
    if (p)
        __libc_free(static_cast<char*>(p) - kHeader);
}
void* reallocate(void* p, int n) {
    if (!p)
        return allocate(n);
    auto* block =
        static_cast<char*>(__libc_realloc(static_cast<char*>(p) - kHeader, size_t(n) + kHeader));
    if (!block)
        return nullptr;
    std::memcpy(block, &n, sizeof n);
    return block + kHeader;
}
int size(void* p) {
    int n = 0;
    if (p)
        std::memcpy(&n, static_cast<char*>(p) - kHeader, sizeof n);
    return n;
}
int roundUp(int n) {
    return (n + 7) & ~7;
}
int init(void*) {
    return SQLITE_OK;
}
void shutdown(void*) {}
} // namespace libcHeap

SqliteMessageStore& store() {
    static SqliteMessageStore* s = [] {
        static const sqlite3_mem_methods heap{
            libcHeap::allocate, libcHeap::release, libcHeap::reallocate, libcHeap::size,
            libcHeap::roundUp,  libcHeap::init,    libcHeap::shutdown,   nullptr};
        check(sqlite3_config(SQLITE_CONFIG_MALLOC, &heap) == SQLITE_OK);
        check(sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK);
        // Refusals and failures are expected here; their log lines would only slow the search.
        QLoggingCategory::setFilterRules(QStringLiteral("amarel.*=false"));
        auto* made = new SqliteMessageStore;
        check(made->open(QStringLiteral(":memory:")));
        return made;
    }();
    return *s;
}

void checkTotals(SqliteMessageStore& db, const Model& model, const MessageStore::Limits& limits) {
    check(db.totalBytes() >= 0);
    check(db.totalBytes() <= limits.totalMaxBytes);
    check(db.totalBytes() == model.totalBytes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SqliteMessageStore& db = store();
    // The store is shared between inputs (opening one costs more than most inputs); emptied
    // through its own pruning, which must leave nothing behind.
    db.pruneOlderThan(std::numeric_limits<qint64>::max());
    check(db.totalBytes() == 0);

    Input in(data, size);
    MessageStore::Limits limits;
    limits.roomMaxMessages = 1 + in.byte() % 16;
    // Small limits: the same edges as the relay's, reached with small bodies.
    limits.roomMaxBytes = qint64(in.byte()) * 2;
    limits.unpairedRoomMaxBytes = qint64(in.byte());
    limits.totalMaxBytes = qint64(in.byte()) * 4;

    Model model;
    qint64 now = 1000;
    int bodies = 0;
    while (!in.empty()) {
        const uint8_t op = in.byte();
        const QString& room = rooms()[(op >> 4) % rooms().size()];
        const char recipient = (op & 0x80) ? 'b' : 'a';
        const Key key{room, recipient};
        now += op % 3;
        switch (op % 8) {
        case 0: { // keep
            const QString id = readId(in);
            const uint16_t length = in.word();
            // Sizes around what is left in the room, and any size up to beyond the limits.
            const qint64 left = limits.roomMaxBytes - model.roomBytes(room);
            const qint64 bodySize = (length & 1) ? std::max<qint64>(0, left + (length >> 1) % 5 - 2)
                                                 : (length >> 1) % 1200;
            QByteArray body(bodySize, Qt::Uninitialized);
            char* out = body.data();
            for (qsizetype i = 0; i < bodySize; ++i)
                out[i] = char(bodies * 31 + i);
            ++bodies;
            const auto result = db.put(room, recipient, id, body, now, limits);
            const Kept* before = model.find(key, id.toUtf8());
            if (result.ok) {
                check(result.refusal == MessageStore::Refusal::none);
                check(result.duplicate == (before != nullptr));
                if (!before) {
                    // A new message: the room is within its limits with it. (A duplicate adds
                    // nothing; the room may hold more than an unpaired recipient's share, kept
                    // for the other member.)
                    model.kept[key].push_back(Kept{id.toUtf8(), body, now});
                    check(model.roomBytes(room) <= model.roomLimit(key, limits));
                }
                check(model.roomCount(room) <= limits.roomMaxMessages);
            } else {
                check(result.refusal != MessageStore::Refusal::none);
            }
            break;
        }
        case 1: { // delivered and acknowledged: removed
            const QString id = readId(in);
            const bool removed = db.remove(room, recipient, id);
            auto& list = model.kept[key];
            const auto it = std::find_if(list.begin(), list.end(),
                                         [&](const Kept& k) { return k.id == id.toUtf8(); });
            check(removed == (it != list.end()));
            if (it != list.end())
                list.erase(it);
            break;
        }
        case 2: { // an acknowledgement for an absent member
            const QString id = readId(in);
            auto& list = model.acks[key];
            const QByteArray utf8 = id.toUtf8();
            const bool before =
                std::any_of(list.begin(), list.end(), [&](const Ack& a) { return a.id == utf8; });
            const auto result = db.keepAck(room, recipient, id, now, limits);
            if (result.ok) {
                check(result.refusal == MessageStore::Refusal::none);
                check(result.duplicate == before);
                if (!before) {
                    list.push_back(Ack{utf8, now});
                    check(model.roomBytes(room) <= model.roomLimit(key, limits));
                }
            } else {
                check(result.refusal != MessageStore::Refusal::none);
            }
            check(qsizetype(list.size()) <= limits.roomMaxMessages);
            break;
        }
        case 3: { // the member is back: its acknowledgements, once
            const QStringList taken = db.takeAcks(room, recipient);
            auto& list = model.acks[key];
            check(taken.size() == qsizetype(list.size()));
            for (qsizetype i = 0; i < taken.size(); ++i)
                check(taken[i].toUtf8() == list[size_t(i)].id);
            list.clear();
            check(db.takeAcks(room, recipient).isEmpty());
            break;
        }
        case 4: { // delivery: what was kept, in order, from any point on
            const qint64 notBefore = now - in.byte() % 64;
            const int limit = in.byte() % 12;
            std::vector<const Kept*> expected;
            for (const Kept& k : model.kept[key])
                if (k.createdMs >= notBefore)
                    expected.push_back(&k);
            const auto got = db.fetch(room, recipient, 0, notBefore, limit);
            check(got.size() == qsizetype(std::min<size_t>(expected.size(), size_t(limit))));
            for (qsizetype i = 0; i < got.size(); ++i) {
                check(got[i].body == expected[size_t(i)]->body);
                check(i == 0 || got[i].sequence > got[i - 1].sequence);
            }
            if (!got.isEmpty()) {
                const qsizetype from = in.byte() % got.size();
                const auto after = db.fetch(room, recipient, got[from].sequence, notBefore, 64);
                check(after.size() == qsizetype(expected.size()) - from - 1);
                for (qsizetype i = 0; i < after.size(); ++i)
                    check(after[i].body == expected[size_t(from + 1 + i)]->body);
            }
            break;
        }
        case 5: // count
            check(db.count(room, recipient) == qsizetype(model.kept[key].size()));
            break;
        case 6: { // a member binds its secret, or is seen again
            const QByteArray digest = in.bytes(in.byte() % 40);
            if (in.byte() & 1) {
                const bool bound = db.bind(room, recipient, digest, now);
                check(bound == (model.members.count(key) == 0));
                if (bound)
                    model.members[key] = Member{digest, now};
            } else {
                db.touch(room, recipient, now);
                if (auto it = model.members.find(key); it != model.members.end())
                    it->second.lastSeenMs = std::max(it->second.lastSeenMs, now);
            }
            const auto digestNow = db.boundDigest(room, recipient);
            const auto it = model.members.find(key);
            check(digestNow.has_value() == (it != model.members.end()));
            if (digestNow)
                check(*digestNow == it->second.digest);
            break;
        }
        case 7: { // ageing
            const qint64 before = now - in.byte() % 16;
            db.pruneOlderThan(before);
            model.prune(before);
            break;
        }
        }
        checkTotals(db, model, limits);
    }
    // At the end, every member's kept messages are exactly the model's.
    for (const auto& [key, list] : model.kept) {
        const auto got = db.fetch(key.first, key.second, 0, 0, 1 << 20);
        check(got.size() == qsizetype(list.size()));
        for (qsizetype i = 0; i < got.size(); ++i)
            check(got[i].body == list[size_t(i)].body);
    }
    return 0;
}
