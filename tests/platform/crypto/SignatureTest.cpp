// Detached RSA-PSS signatures made by the openssl command line, verified by our layer.
#include "Signature.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace
{

// Each test works in its own temporary directory, where a key pair is kept as name.key and
// name.pem and the latest signature as sig.
class SignatureTest : public testing::Test
{
  protected:
    // A nonzero exit status throws, so a missing or failing openssl stops the test at that step
    // instead of surfacing later as a wrong verification result. The command goes through the
    // shell, which is why callers quote their paths.
    static void Run(const std::string &command)
    {
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
            throw std::runtime_error("openssl failed: " + command);
    }
    // The public key's PEM text of a new private key made by genpkey with these options.
    std::string MakeKey(const std::string &name, const std::string &options)
    {
        Run("openssl genpkey " + options + " -out '" + FDir / (name + ".key") + "'");
        Run("openssl pkey -in '" + FDir / (name + ".key") + "' -pubout -out '" + FDir / (name + ".pem") + "'");
        return testsupport::ReadFileBytes(FDir / (name + ".pem"));
    }
    // Every call overwrites the same sig file, but the bytes are returned, so earlier signatures
    // stay usable. The default salt is as long as the SHA-256 digest, 32 bytes; "max" takes the
    // longest that fits, 256 - 32 - 2 = 222 bytes for a 2048-bit key.
    std::string Sign(const std::string &name, const std::string &file, const std::string &salt = "digest")
    {
        Run("openssl dgst -sha256 -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:" + salt + " -sign '" +
            FDir / (name + ".key") + "' -out '" + FDir / "sig" + "' '" + file + "'");
        return testsupport::ReadFileBytes(FDir / "sig");
    }

    testsupport::TempDir FDir;
};

TEST_F(SignatureTest, OnlyTheSignedBytesAndOneOfTheKeysVerify)
{
    using crypto::TSignatureCheck;
    const std::string ours = MakeKey("ours", "-algorithm RSA -pkeyopt rsa_keygen_bits:2048");
    const std::string other = MakeKey("other", "-algorithm RSA -pkeyopt rsa_keygen_bits:2048");
    const std::string file = FDir / "Update.exe";
    // That is 204817 bytes, an odd number, so reading in blocks of any even size ends with a
    // partial block.
    std::string bytes(200 * 1024 + 17, '\0'); // several read blocks
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31 + 7);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(file, std::ios::binary) << bytes;
    const std::string signature = Sign("ours", file);
    const std::string longSalt = Sign("ours", file, "max");

    struct Case {
        const char *what;
        std::string signature;
        std::vector<std::string> keys;
        TSignatureCheck result;
    };
    // Flipping one bit keeps the length, so this case must fail on the content, whereas the cut
    // signature below has the wrong length.
    std::string flipped = signature;
    flipped[10] ^= 1;
    // Mismatch means a usable key was there but none verified the signature; NoKey means the list
    // held no usable key at all. With {other, ours} the check has to go on after the first key
    // fails.
    const Case cases[] = {
        {"our key", signature, {ours}, TSignatureCheck::Ok},
        {"any salt length", longSalt, {ours}, TSignatureCheck::Ok},
        {"our key beside another", signature, {other, ours}, TSignatureCheck::Ok},
        {"another key only", signature, {other}, TSignatureCheck::Mismatch},
        {"a changed signature", flipped, {ours}, TSignatureCheck::Mismatch},
        {"a cut signature", signature.substr(0, signature.size() - 1), {ours}, TSignatureCheck::Mismatch},
        {"no signature", "", {ours}, TSignatureCheck::Mismatch},
        {"no key", signature, {}, TSignatureCheck::NoKey},
        {"a key that is no PEM", signature, {"garbage"}, TSignatureCheck::NoKey},
    };
    for (const Case &c : cases)
        EXPECT_EQ(crypto::VerifyDetachedFile(file, c.signature, c.keys), c.result) << c.what;

    // one byte more, one byte less, one byte other: all refused
    for (const std::string &changed : {bytes + "x", bytes.substr(0, bytes.size() - 1),
                                       std::string(bytes).replace(5000, 1, "?")}) {
        // The signature still belongs to the original bytes. The replaced byte really differs: at
        // 5000 the pattern gives 5000 * 31 + 7 = 155007, which is 127 modulo 256, while '?' is 63.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << changed;
        EXPECT_EQ(crypto::VerifyDetachedFile(file, signature, {ours}), TSignatureCheck::Mismatch);
    }
    // Signature and key are both good here, so only the unreadable file can decide the result.
    EXPECT_EQ(crypto::VerifyDetachedFile(FDir / "missing", signature, {ours}), TSignatureCheck::ReadError);
}

// The signature passed in is just the text "sig": a key accepted for use would give Mismatch, so
// NoKey shows that the key itself was turned down.
TEST_F(SignatureTest, KeysThatAreNotLongRsaKeysAreNotUsed)
{
    const std::string file = FDir / "f";
    std::ofstream(file) << "installer";
    // a short key's signature proves little; other algorithms are not the published form
    for (const char *options : {"-algorithm RSA -pkeyopt rsa_keygen_bits:1024",
                                "-algorithm EC -pkeyopt ec_paramgen_curve:P-256", "-algorithm ED25519"})
        EXPECT_EQ(crypto::VerifyDetachedFile(file, "sig", {MakeKey("k", options)}), crypto::TSignatureCheck::NoKey)
            << options;
}

TEST_F(SignatureTest, ShippedKeyIsAUsableKey)
{
    const std::string shipped = testsupport::ReadFileBytes(VALMERO_TEST_DATA_DIR "/UpdateKey.pem");
    // Stopping here on an empty file keeps that failure apart from a key that cannot be used.
    ASSERT_FALSE(shipped.empty());
    const std::string file = FDir / "f";
    std::ofstream(file) << "installer";
    // Only the public key is at hand, so no valid signature can be made; Mismatch instead of NoKey
    // is the proof that the key was loaded and tried. A signature of 384 bytes is the length a
    // 3072-bit RSA key produces.
    EXPECT_EQ(crypto::VerifyDetachedFile(file, std::string(384, 's'), {shipped}), crypto::TSignatureCheck::Mismatch);
}

} // namespace
