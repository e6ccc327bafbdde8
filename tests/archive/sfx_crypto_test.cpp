// SPDX-License-Identifier: GPL-3.0-or-later
// The self-extractor's own AES, SHA-1 and PBKDF2 code, built natively:
// against published test vectors, and against an AES-256 entry that libzip
// wrote, whose data it must decrypt and authenticate.
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include "archive_helpers.h"

extern "C" {
#include "sfx_aes.h"
#include "sfx_sha1.h"
#include "sfx_winzip_aes.h"
}

namespace kardomel::testing {
namespace {

// Formats bytes as lower-case hex, high nibble first, so the bytes 0x0c and 0x60 give "0c60", the
// form the expected strings are written in.
std::string Hex(const unsigned char* bytes, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) (out += digits[bytes[i] >> 4]) += digits[bytes[i] & 15];
  return out;
}

// Views the string's bytes, embedded zeros included, as the unsigned pointer the C functions take;
// it is valid only while the string lives and is unchanged.
const unsigned char* Bytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

TEST(SfxCryptoTest, AesAndPbkdf2MatchTheirTestVectors) {
  unsigned char key[32], block[16], out[16];
  // Key bytes 0 to 31 and block bytes 0x00, 0x11 up to 0xff are the inputs of the vector checked
  // below.
  for (int i = 0; i < 32; ++i) key[i] = static_cast<unsigned char>(i);
  for (int i = 0; i < 16; ++i) block[i] = static_cast<unsigned char>(i * 0x11);
  SfxAes256 aes;
  SfxAes256Init(&aes, key);
  SfxAes256Encrypt(&aes, block, out);
  EXPECT_EQ(Hex(out, 16), "8ea2b7ca516745bfeafc49904b496089");  // FIPS-197, C.3

  const struct {
    std::string password, salt;
    uint32_t rounds;
    const char* expected;
  } cases[] = {
      // RFC 6070
      {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096,
       "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& c : cases) {
    // Twenty-five bytes hold the longest expected key of 50 hex digits; size follows from the
    // digits, so 40 digits ask for 20 bytes.
    unsigned char derived[25];
    const size_t size = std::string(c.expected).size() / 2;
    // Lengths are passed explicitly, so the cases with embedded zeros derive from all 9 and 5
    // bytes rather than stopping at the first zero.
    SfxPbkdf2(Bytes(c.password), c.password.size(), Bytes(c.salt), c.salt.size(), c.rounds, derived,
              size);
    EXPECT_EQ(Hex(derived, size), c.expected) << c.password << " " << c.rounds;
  }
}

// The data of the only entry of an archive, as stored, and its size unpacked.
std::string StoredData(const std::string& archive, uint64_t* size) {
  int code = 0;
  // Libzip supplies only the entry's sizes; the handle is discarded without writing anything, and
  // the stored bytes are then read from the file itself.
  zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &code);
  zip_stat_t stat;
  EXPECT_EQ(zip_stat_index(zip, 0, 0, &stat), 0);
  zip_discard(zip);
  const std::string bytes = ReadFile(archive);
  const auto get16 = [&](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  *size = stat.size;
  // The only entry's local header starts at byte 0: 30 fixed bytes, then the name (its length at
  // offset 26) and the extra field (its length at 28), so for example a 9-byte name and an 11-byte
  // extra field put the data at 50.
  return bytes.substr(30 + get16(26) + get16(28), stat.comp_size);
}

TEST(SfxCryptoTest, DecryptsAndAuthenticatesAnEntryOfLibzip) {
  TTempFolder folder;
  const std::string content = PatternBytes(100000, 9);
  WriteFile(folder / "daten.bin", content);
  TArchiveInput input;
  input.Items = {folder / "daten.bin"};
  input.ArchivePath = folder / "aes.zip";
  input.Password = "Grüße";  // the UTF-8 bytes
  ASSERT_EQ(WriteArchive(input).Outcome, TArchiveOutcome::Created);
  uint64_t size = 0;
  const std::string stored = StoredData(input.ArchivePath, &size);
  ASSERT_GT(stored.size(), 28u);
  const auto* salt = Bytes(stored);
  // The stored data is a 16-byte salt, two verifier bytes, the encrypted deflate stream and the
  // authentication code, so only the middle part is decrypted.
  const size_t dataSize = stored.size() - 18 - SFX_AES_CODE_SIZE;

  SfxWinZipAes aes;
  // Init receives the salt and the two bytes after it; a password that differs only in ß against
  // ss must be refused there already.
  EXPECT_FALSE(SfxWinZipAesInit(&aes, "Grüsse", salt, salt + 16));
  for (bool tampered : {false, true}) {
    std::string data = stored.substr(18, dataSize);
    if (tampered) data[dataSize / 2] ^= 1;
    // Init runs again each round because decryption advances the state; the bit flipped in the
    // middle of the ciphertext copy must make the authentication code mismatch.
    ASSERT_TRUE(SfxWinZipAesInit(&aes, "Grüße", salt, salt + 16));
    SfxWinZipAesDecrypt(&aes, reinterpret_cast<unsigned char*>(data.data()), data.size());
    EXPECT_EQ(SfxWinZipAesAuthentic(&aes, salt + 18 + dataSize) != 0, !tampered);
    if (tampered) continue;
    std::string unpacked(size, '\0');
    z_stream zs{};
    // Negative window bits select raw deflate, as ZIP entries carry no zlib header; with room for
    // the full unpacked size, Z_FINISH must end the stream in one call.
    inflateInit2(&zs, -MAX_WBITS);
    zs.next_in = reinterpret_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(unpacked.data());
    zs.avail_out = static_cast<uInt>(unpacked.size());
    EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
    inflateEnd(&zs);
    EXPECT_EQ(unpacked, content);
  }
}

}  // namespace
}  // namespace kardomel::testing
