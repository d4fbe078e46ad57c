#pragma once

#include <QByteArray>

// AES (FIPS-197) in CBC mode (NIST SP 800-38A) on whole 16-byte blocks. Every call starts a fresh
// chain from the IV and neither adds nor removes padding: the callers pad with zeros first.
class QAESEncryption
{
public:
    enum Aes { AES_256 };
    enum Mode { CBC };
    enum Padding { ISO };

    QAESEncryption(Aes level, Mode mode, Padding padding = ISO);

    // Empty result when the input is not whole blocks or the key or IV has the wrong size.
    QByteArray encode(const QByteArray &rawText, const QByteArray &key, const QByteArray &iv) const;
    QByteArray decode(const QByteArray &rawText, const QByteArray &key, const QByteArray &iv) const;

    static constexpr int blockSize = 16;
    static constexpr int keySize = 32;

private:
    QByteArray Run(const QByteArray &input, const QByteArray &key, const QByteArray &iv, bool encrypt) const;
};
