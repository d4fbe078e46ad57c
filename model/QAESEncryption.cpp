/*
 * Runs AES-256-CBC through the OpenSSL EVP interface, whatever the constructor is given. Both
 * public methods lead to Run and differ only in the direction flag. No state is kept between
 * calls, and a refused input and a failed OpenSSL call both come back as an empty array.
 */
#include "model/QAESEncryption.h"

#include <openssl/evp.h>

#include <memory>

QAESEncryption::QAESEncryption(Aes, Mode, Padding)
{
}

QByteArray QAESEncryption::encode(const QByteArray &rawText, const QByteArray &key, const QByteArray &iv) const
{
    return Run(rawText, key, iv, true);
}

QByteArray QAESEncryption::decode(const QByteArray &rawText, const QByteArray &key, const QByteArray &iv) const
{
    return Run(rawText, key, iv, false);
}

QByteArray QAESEncryption::Run(const QByteArray &input, const QByteArray &key, const QByteArray &iv, bool encrypt) const
{
    if (input.isEmpty() || input.size() % blockSize != 0 || key.size() != keySize || iv.size() != blockSize)
        return {};

    // The deleter frees the context on every return path below.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context)
        return {};
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *ivBytes = reinterpret_cast<const unsigned char *>(iv.constData());
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, keyBytes, ivBytes, encrypt ? 1 : 0) != 1)
        return {};
    // Must follow the init call. With padding left on, encrypting 16 bytes would produce 32 and
    // overrun the output, which is sized to the input.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);

    QByteArray output(input.size(), Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    // Without padding the final step adds no bytes, so the two counts must add up to the input
    // size; anything else is treated as failure and the buffer is dropped.
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char *>(input.constData()), input.size()) != 1
        || EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1
        || written + finalWritten != input.size())
        return {};
    return output;
}
