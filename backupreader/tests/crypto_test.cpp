/*
 * Checks the steps that lead from a password to readable files, using inputs built by the test
 * helpers. Pbkdf2 stretches the password, ParseKeyBag turns bytes into a bag, BackupKeys::Unlock
 * combines bag and password, and only then can UnwrapKey recover a file key; DecryptFile is tried
 * separately with a key made directly. The slow steps take a callback that receives the fraction
 * done and returns false to stop, while nullptr lets them run to the end. The tests share no
 * variables, so each can run alone.
 */
#include <cstring>
#include <fstream>
#include <gcrypt.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "crypto/backup_keys.h"
#include "crypto/decrypt_file.h"
#include "crypto/key_bag.h"
#include "crypto/pbkdf2.h"
#include "support/backup_builder.h"
#include "support/backup_encryptor.h"

namespace {

TEST(Pbkdf2, EqualsLibgcryptsOwnDerivation)
{
    // The output is 32 bytes but a SHA-1 digest has 20, so the SHA-1 cases need a second PBKDF2
    // block cut to 12 bytes; SHA-256 fills the output with one.
    struct Case {
        int algorithm;
        unsigned long iterations;
    } cases[] = {{GCRY_MD_SHA1, 1}, {GCRY_MD_SHA1, 10000}, {GCRY_MD_SHA256, 1}, {GCRY_MD_SHA256, 100001}};
    for (const Case &c : cases) {
        unsigned char ours[32] = {}, theirs[32] = {};
        ASSERT_TRUE(br::Pbkdf2(c.algorithm, "pässword", "salt of twenty bytes", c.iterations, ours, sizeof ours,
                               nullptr));
        // The length is counted in bytes, not letters: the password holds a non-ASCII character,
        // which both sides must hash as the same bytes.
        gcry_kdf_derive("pässword", std::strlen("pässword"), GCRY_KDF_PBKDF2, c.algorithm, "salt of twenty bytes",
                        20, c.iterations, sizeof theirs, theirs);
        EXPECT_EQ(std::memcmp(ours, theirs, sizeof ours), 0) << c.algorithm << " " << c.iterations;
    }
    unsigned char out[32];
    double reported = 0;
    EXPECT_FALSE(br::Pbkdf2(GCRY_MD_SHA256, "p", "s", 400000, out, sizeof out, [&reported](double done) {
        reported = done;
        return done < 0.5;
    }));
    // The last report is the one that was refused. The upper bound demands reports often enough
    // that the first at or past 0.5 comes before 0.8, and none after it.
    EXPECT_GE(reported, 0.5);
    EXPECT_LT(reported, 0.8);
}

TEST(KeyBag, ParsesHeaderAndClassesOrRefusesCutItems)
{
    const test::EncryptedBag made = test::MakeKeyBag("pw", true);
    br::KeyBag bag;
    ASSERT_TRUE(br::ParseKeyBag(made.bytes, bag));
    EXPECT_EQ(bag.salt, std::string(20, 's'));
    EXPECT_EQ(bag.iterations, 10u);
    EXPECT_EQ(bag.doubleSalt, std::string(20, 'd'));
    EXPECT_EQ(bag.doubleIterations, 100u);
    ASSERT_EQ(bag.classes.size(), 5u);
    EXPECT_EQ(bag.classes[0].protectionClass, 5u);
    EXPECT_EQ(bag.classes[0].wrap, 3u);
    EXPECT_EQ(bag.classes[4].wrapped.size(), 40u);
    // Losing three bytes leaves the last item shorter than its length field promises, which must
    // fail the whole parse.
    EXPECT_FALSE(br::ParseKeyBag(made.bytes.substr(0, made.bytes.size() - 3), bag));
    EXPECT_FALSE(br::ParseKeyBag("", bag));
    // The explicit 12 keeps the embedded zero bytes, which would otherwise end the string early.
    // The item itself is well formed: tag, length 4, value 10.
    EXPECT_FALSE(br::ParseKeyBag(std::string("ITER\0\0\0\x04\0\0\0\x0a", 12), bag)) << "no SALT";
}

// A key bag whose counts no device uses, or whose password class cannot hold
// a key, is damaged before any key is derived.
TEST(KeyBag, RefusesCountsAndClassesNoDeviceMakes)
{
    // An item is a four-byte tag, a big-endian 32-bit length and the value, so a 20-byte SALT has
    // the length bytes 00 00 00 14.
    auto item = [](const char *tag, const std::string &value) {
        const auto n = static_cast<std::uint32_t>(value.size());
        return std::string(tag, 4) + std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + value;
    };
    auto number = [](std::uint32_t n) { return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)}; };
    // The rows pin the limits from both sides: an ITER of 100000000 parses and 100000001 does not,
    // and a wrapped key of 40 bytes parses where 39 does not. With wrap 2 a missing WPKY is
    // refused, with wrap 3 it is accepted.
    struct Case {
        std::uint32_t iter, dpic, wrap;
        std::size_t wrapped; // 0: no WPKY
        bool parses;
    } cases[] = {
        {10, 0, 2, 40, true},          {100000000, 10000000, 2, 40, true}, {4294967295u, 0, 2, 40, false},
        {10, 4294967295u, 2, 40, false}, {100000001, 0, 2, 40, false},       {10, 0, 2, 39, false},
        {10, 0, 2, 0, false},           {10, 0, 3, 0, true}, // a device class holds nothing for us
    };
    for (const Case &c : cases) {
        std::string bytes = item("UUID", std::string(16, 'u')) + item("SALT", std::string(20, 's')) +
                            item("ITER", number(c.iter));
        // Zero leaves out both DPIC and DPSL, so these rows also show that a bag without the
        // second derivation parses.
        if (c.dpic != 0)
            bytes += item("DPIC", number(c.dpic)) + item("DPSL", std::string(20, 'd'));
        // The first UUID belongs to the bag's header; this second one opens a class entry.
        bytes += item("UUID", std::string(16, 'c')) + item("CLAS", number(3)) + item("WRAP", number(c.wrap));
        if (c.wrapped != 0)
            bytes += item("WPKY", std::string(c.wrapped, 'w'));
        br::KeyBag bag;
        EXPECT_EQ(br::ParseKeyBag(bytes, bag), c.parses) << c.iter << " " << c.dpic << " " << c.wrapped;
    }
}

// Both rounds report their share and stop when asked, the SHA-1 one too.
TEST(BackupKeys, BothRoundsReportAndStop)
{
    const test::EncryptedBag made = test::MakeKeyBag("pw", true, 25000); // 250,000 rounds of SHA-256, then 25,000
    br::KeyBag bag;
    ASSERT_TRUE(br::ParseKeyBag(made.bytes, bag));
    bag.iterations = 300000; // the SHA-1 round long enough to report
    for (double stopAt : {0.3, 0.6}) { // in the SHA-256 round, then in the SHA-1 one
        double last = 0;
        br::BackupKeys keys;
        EXPECT_EQ(keys.Unlock(bag, "pw", [&](double done) {
            // Progress covers both rounds together, so it must not fall back to zero when the
            // second one starts.
            EXPECT_GE(done, last);
            last = done;
            return done < stopAt;
        }),
                  br::BackupKeys::Result::Stopped)
            << stopAt;
        EXPECT_GE(last, stopAt);
        EXPECT_LT(last, 1.0);
    }
}

TEST(BackupKeys, RightWrongAndDamaged)
{
    for (bool modern : {false, true}) {
        const test::EncryptedBag made = test::MakeKeyBag("correct horse", modern);
        br::KeyBag bag;
        ASSERT_TRUE(br::ParseKeyBag(made.bytes, bag));
        br::BackupKeys keys;
        ASSERT_EQ(keys.Unlock(bag, "correct horse", nullptr), br::BackupKeys::Result::Unlocked) << modern;
        br::Key key{};
        ASSERT_TRUE(keys.UnwrapKey(test::WrapWithClass(made, 3, test::KeyOf(77)), key));
        EXPECT_EQ(key, test::KeyOf(77));
        // Class 5 is wrapped for the device, so the right password still gives no key for it.
        EXPECT_FALSE(keys.UnwrapKey(test::WrapWithClass(made, 5, test::KeyOf(77)), key)) << "a device class";
        EXPECT_FALSE(keys.UnwrapKey("short", key));

        br::BackupKeys wrong;
        EXPECT_EQ(wrong.Unlock(bag, "Correct horse", nullptr), br::BackupKeys::Result::WrongPassword);
        // Works on a copy, as the intact bag must stay as parsed. The password is right here, so
        // the result depends on the class data alone.
        br::KeyBag damaged = bag;
        for (br::KeyBag::ClassKey &entry : damaged.classes)
            entry.wrapped.resize(12);
        br::BackupKeys none;
        EXPECT_EQ(none.Unlock(damaged, "correct horse", nullptr), br::BackupKeys::Result::Damaged)
            << "a malformed class is no wrong password";
        damaged.classes.clear();
        EXPECT_EQ(none.Unlock(damaged, "correct horse", nullptr), br::BackupKeys::Result::Damaged);
    }
}

TEST(DecryptFile, StreamsAnyLengthAndRefusesBadPadding)
{
    test::TempDir dir;
    const test::TestKey key = test::KeyOf(9);
    br::Key brKey;
    std::copy(key.begin(), key.end(), brKey.begin());
    // The temporary stream is destroyed at the end of its statement, so the bytes are flushed and
    // the file closed before the path is returned.
    auto write = [&dir](const std::string &name, const std::string &bytes) {
        std::ofstream(dir.Path() + name, std::ios::binary) << bytes;
        return dir.Path() + name;
    };
    // The lengths sit around the 16-byte block and the 1 MiB mark. Padding always adds 1 to 16
    // bytes: 15 encrypts to 16, 16 to 32, and 1 MiB less 16 to exactly 1 MiB.
    for (std::size_t length : {0u, 15u, 16u, 17u, (1u << 20) - 16u, (1u << 20) + 5u}) {
        std::string plain(length, '\0');
        for (std::size_t i = 0; i < length; ++i)
            plain[i] = static_cast<char>(i * 13 + 1);
        const std::string source = write("enc", test::EncryptContents(plain, key));
        const std::string target = dir.Path() + "plain" + std::to_string(length);
        ASSERT_EQ(br::DecryptFile(source, target, brKey), std::optional<std::uint64_t>(length)) << length;
        EXPECT_EQ(test::ReadFileBytes(target), plain) << length;
        struct stat status;
        ASSERT_EQ(stat(target.c_str(), &status), 0);
        // Decrypted contents must be readable and writable by the owner only.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    std::string bad = test::EncryptContents("sixteen bytes!!!", key);
    // The text is exactly 16 bytes, so the last block is all padding, and changing one encrypted
    // byte scrambles that whole block when decrypted.
    bad[bad.size() - 1] ^= 0x5A; // garbles the padding block
    EXPECT_FALSE(br::DecryptFile(write("bad", bad), dir.Path() + "out-bad", brKey));
    EXPECT_NE(access((dir.Path() + "out-bad").c_str(), F_OK), 0) << "a failed copy is removed";
    // 17 bytes is no whole number of blocks.
    EXPECT_FALSE(br::DecryptFile(write("odd", std::string(17, 'x')), dir.Path() + "out-odd", brKey));
    EXPECT_FALSE(br::DecryptFile(dir.Path() + "missing", dir.Path() + "out-missing", brKey));
}

// What cannot be the file it claims is refused from its ends, before the
// whole is decrypted: a sparse gigabyte of zeros, a file far past its
// recorded size, a Manifest.db that is no SQLite database.
TEST(DecryptFile, GarbageIsRefusedBeforeItIsWritten)
{
    test::TempDir dir;
    const test::TestKey key = test::KeyOf(9);
    br::Key brKey;
    std::copy(key.begin(), key.end(), brKey.begin());
    const std::string sparse = dir.Path() + "sparse";
    std::ofstream(sparse).close();
    // The size is a multiple of 16, so the length alone gives no reason to refuse it. truncate
    // needs an existing file, hence the empty one created first.
    ASSERT_EQ(truncate(sparse.c_str(), 1LL << 30), 0);
    const std::string database = dir.Path() + "db";
    std::ofstream(database, std::ios::binary) << test::EncryptContents(std::string("SQLite format 3\0", 16) + "rest", key);
    const std::string notDatabase = dir.Path() + "text";
    std::ofstream(notDatabase, std::ios::binary) << test::EncryptContents("just some text of a note", key);
    // The length 16 takes in the zero byte that ends the SQLite header; without it the view would
    // stop at 15.
    const br::DecryptCheck sqlite{std::nullopt, std::string_view("SQLite format 3\0", 16)};
    // The note has 24 bytes and encrypts to 32, so a size limit of 32 lets it through and 31
    // refuses it: the limit is held against the encrypted length.
    struct Case {
        std::string source;
        br::DecryptCheck check;
        bool decrypts;
    } cases[] = {
        {sparse, {}, false},
        {database, sqlite, true},
        {notDatabase, sqlite, false},
        {notDatabase, {32, {}}, true},
        {notDatabase, {31, {}}, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A fresh name per case keeps an earlier output from passing for this one, since a refusal
        // must leave no file behind.
        const std::string target = dir.Path() + "out" + std::to_string(++n);
        EXPECT_EQ(br::DecryptFile(c.source, target, brKey, c.check).has_value(), c.decrypts) << n;
        EXPECT_EQ(access(target.c_str(), F_OK) == 0, c.decrypts) << n;
    }
}

} // namespace
