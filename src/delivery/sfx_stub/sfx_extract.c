// SPDX-License-Identifier: GPL-3.0-or-later
#include "sfx_extract.h"

#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <zlib.h>

#include "sfx_crypt.h"
#include "sfx_paths.h"
#include "sfx_plan.h"
#include "sfx_winzip_aes.h"

#define FLAG_ENCRYPTED 0x0001
#define FLAG_DESCRIPTOR 0x0008
#define FLAG_STRONG 0x0040
#define LOCAL_SIZE 30u
// Size of each of the two buffers. Reads, inflated output and writes go through in pieces of at
// most this many bytes.
#define CHUNK (256u * 1024u)

typedef struct {
  HANDLE In, Out;
  unsigned char* InBuffer;
  unsigned char* OutBuffer;
} Io;

/* The decryption of one entry. */
typedef struct {
  // With Plain, Decrypt leaves the data as it is.
  enum { Plain, ZipCrypto, Aes } Kind;
  SfxCrypt Zip;
  SfxWinZipAes Aes;
} Cipher;

static void Decrypt(Cipher* cipher, unsigned char* data, DWORD size) {
  if (cipher->Kind == ZipCrypto) SfxCryptDecrypt(&cipher->Zip, data, size);
  if (cipher->Kind == Aes) SfxWinZipAesDecrypt(&cipher->Aes, data, size);
}

// True when at least one entry carries the encryption bit.
BOOL SfxNeedsPassword(const SfxArchive* archive) {
  for (uint32_t i = 0; i < archive->Count; ++i)
    if (archive->Entries[i].Flags & FLAG_ENCRYPTED) return TRUE;
  return FALSE;
}

const wchar_t* SfxStatusText(SfxStatus status) {
  switch (status) {
    case SfxOk:
      return L"Die Dateien wurden entpackt.";
    case SfxUnsafePath:
      return L"Das Archiv enthält einen Pfad außerhalb des Zielordners; es wird nichts entpackt.";
    case SfxInvalidName:
      return L"Das Archiv enthält einen Namen, den Windows nicht anlegen kann; es wird nichts "
             L"entpackt.";
    case SfxDuplicateName:
      return L"Das Archiv enthält zwei Einträge, die sich nur in Groß- und Kleinschreibung "
             L"unterscheiden und unter Windows dieselbe Datei wären; es wird nichts entpackt.";
    case SfxExists:
      return L"Die Datei ist im Zielordner bereits vorhanden und wird nicht überschrieben; es "
             L"wird nichts entpackt.";
    case SfxWrongPassword:
      return L"Das Passwort ist falsch.";
    case SfxDamaged:
      return L"Das Archiv ist beschädigt.";
    case SfxTooLarge:
      return L"Ein Eintrag ist größer, als das Archiv angibt; das Entpacken wurde abgebrochen.";
    case SfxAuthFailed:
      return L"Die Prüfung der verschlüsselten Daten ist fehlgeschlagen; das Archiv ist beschädigt "
             L"oder wurde verändert.";
    case SfxUnsupported:
      return L"Das Archiv verwendet ein nicht unterstütztes Verfahren.";
    case SfxWriteFailed:
      return L"Die Datei kann nicht geschrieben werden.";
  }
  // Reached only for a value outside the enumeration.
  return L"";
}

static BOOL WriteAll(HANDLE out, const unsigned char* data, DWORD size) {
  while (size > 0) {
    DWORD done = 0;
    if (!WriteFile(out, data, size, &done, NULL) || done == 0) return FALSE;
    data += done;
    size -= done;
  }
  return TRUE;
}

// Unlike SfxReadAt, this reads from the current position, so OpenData must have positioned In
// first.
static BOOL ReadNext(HANDLE in, unsigned char* buffer, DWORD size) {
  while (size > 0) {
    DWORD got = 0;
    if (!ReadFile(in, buffer, size, &got, NULL) || got == 0) return FALSE;
    buffer += got;
    size -= got;
  }
  return TRUE;
}

/* What one entry has written so far. */
typedef struct {
  uint32_t Crc;
  uint64_t Written;
} Output;

/* Writes Data unless it would take the entry beyond its declared size: a
   zip bomb is stopped before it fills the disk. */
static SfxStatus Emit(Io* io, const SfxEntry* entry, Output* out, const unsigned char* data,
                      DWORD size) {
  // Written never exceeds Size, so the subtraction cannot wrap. For example, with Size 1000 and
  // 800 written, a chunk of 300 is refused before any of it is written.
  if (size > entry->Size - out->Written) return SfxTooLarge;
  out->Crc = crc32(out->Crc, data, size);
  out->Written += size;
  return WriteAll(io->Out, data, size) ? SfxOk : SfxWriteFailed;
}

/* Inflates the Size bytes in Io.InBuffer; *Z tells when the stream ended. */
static SfxStatus Inflate(Io* io, const SfxEntry* entry, z_stream* zs, DWORD size, Output* out,
                         int* z) {
  // One piece of input can inflate to more than CHUNK bytes. Inflate therefore runs until the
  // input is used up or the stream ends, emitting each filled output buffer.
  zs->next_in = io->InBuffer;
  zs->avail_in = size;
  while (zs->avail_in > 0 && *z != Z_STREAM_END) {
    zs->next_out = io->OutBuffer;
    zs->avail_out = CHUNK;
    *z = inflate(zs, Z_NO_FLUSH);
    if (*z != Z_OK && *z != Z_STREAM_END) return SfxDamaged;
    SfxStatus status = Emit(io, entry, out, io->OutBuffer, CHUNK - zs->avail_out);
    if (status != SfxOk) return status;
  }
  /* A stream that is complete but still has input left is damaged too. */
  return *z == Z_STREAM_END && zs->avail_in > 0 ? SfxDamaged : SfxOk;
}

/* Data of Entry from the current position of Io.In, decrypted by Cipher,
   inflated or copied to Io.Out. */
static SfxStatus CopyData(Io* io, const SfxEntry* entry, uint64_t compLeft, Cipher* cipher,
                          Output* out) {
  z_stream zs;
  memset(&zs, 0, sizeof zs);
  const BOOL deflated = entry->Method == 8;
  // Negative window bits select raw deflate without a zlib header, which is how ZIP stores data.
  if (deflated && inflateInit2(&zs, -MAX_WBITS) != Z_OK) return SfxDamaged;
  SfxStatus status = SfxOk;
  int z = Z_OK;
  // A deflate stream that has not ended keeps the loop going even with no compressed bytes left.
  // That case then reaches the size == 0 check and counts as damage.
  while (status == SfxOk && (compLeft > 0 || (deflated && z != Z_STREAM_END))) {
    DWORD size = compLeft < CHUNK ? (DWORD)compLeft : CHUNK;
    /* Data that ends before its deflate stream is damaged. */
    if (size == 0 || !ReadNext(io->In, io->InBuffer, size)) {
      status = SfxDamaged;
      break;
    }
    compLeft -= size;
    Decrypt(cipher, io->InBuffer, size);
    status = deflated ? Inflate(io, entry, &zs, size, out, &z)
                      : Emit(io, entry, out, io->InBuffer, size);
    // If the stream ended before the compressed size was used up, the extra bytes mean damage.
    if (status == SfxOk && z == Z_STREAM_END && compLeft > 0) status = SfxDamaged;
  }
  if (deflated) inflateEnd(&zs);
  return status;
}

/* The checks once the data is through: the AES authentication code, then
   the size, then the CRC (which AE-2 leaves out). */
static SfxStatus CheckData(Io* io, const SfxEntry* entry, Cipher* cipher, const Output* out) {
  if (cipher->Kind == Aes) {
    unsigned char code[SFX_AES_CODE_SIZE];
    if (!ReadNext(io->In, code, sizeof code)) return SfxDamaged;
    if (!SfxWinZipAesAuthentic(&cipher->Aes, code)) return SfxAuthFailed;
  }
  // The exact size match complements Emit's upper bound. The CRC check follows, and AE-2 skips it
  // because its authentication code replaces the CRC.
  if (out->Written != entry->Size) return SfxDamaged;
  if (entry->AesVersion == 2 || out->Crc == entry->Crc) return SfxOk;
  // The header check lets a wrong ZipCrypto password through about once in 256 tries. A CRC
  // mismatch under ZipCrypto is therefore reported as a wrong password.
  return cipher->Kind == ZipCrypto ? SfxWrongPassword : SfxDamaged;
}

static void SetModificationTime(HANDLE out, const SfxEntry* entry) {
  FILETIME local, utc;
  // Converts the DOS local time to UTC. If either conversion fails, the file keeps the time it was
  // written.
  if (DosDateTimeToFileTime(entry->ModDate, entry->ModTime, &local) &&
      LocalFileTimeToFileTime(&local, &utc))
    SetFileTime(out, NULL, NULL, &utc);
}

/* Reads ZipCrypto's encryption header and checks its last byte. */
static SfxStatus StartZipCrypto(Io* io, const SfxEntry* entry, const unsigned char* local,
                                const SfxPassword* password, Cipher* cipher, uint64_t* compLeft) {
  unsigned char header[12];
  // The 12-byte header counts in the compressed size, so it is taken off compLeft.
  if (*compLeft < sizeof header || !ReadNext(io->In, header, sizeof header)) return SfxDamaged;
  *compLeft -= sizeof header;
  /* A character that Windows-1252 lacks cannot be in a ZipCrypto password. */
  if (!password->Ansi) return SfxWrongPassword;
  cipher->Kind = ZipCrypto;
  SfxCryptInit(&cipher->Zip, password->Ansi);
  SfxCryptDecrypt(&cipher->Zip, header, sizeof header);
  /* The last header byte repeats the CRC's high byte, or with a data
     descriptor the time's; the CRC check at the end settles the rest. */
  uint16_t localTime = (uint16_t)(local[10] | local[11] << 8);
  if (header[11] != (unsigned char)(entry->Crc >> 24) &&
      header[11] != (unsigned char)(localTime >> 8))
    return SfxWrongPassword;
  return SfxOk;
}

/* Reads the AES salt and password verifier and derives the keys. */
static SfxStatus StartAes(Io* io, const SfxEntry* entry, const SfxPassword* password,
                          Cipher* cipher, uint64_t* compLeft) {
  if (entry->AesStrength != 3) return SfxUnsupported; /* only AES-256 is written */
  unsigned char head[SFX_AES_SALT_SIZE + SFX_AES_VERIFIER_SIZE];
  if (*compLeft < sizeof head + SFX_AES_CODE_SIZE || !ReadNext(io->In, head, sizeof head))
    return SfxDamaged;
  *compLeft -= sizeof head + SFX_AES_CODE_SIZE;
  cipher->Kind = Aes;
  return SfxWinZipAesInit(&cipher->Aes, password->Utf8, head, head + SFX_AES_SALT_SIZE)
             ? SfxOk
             : SfxWrongPassword;
}

/* Positions Io.In at the entry's data and sets up its decryption. */
static SfxStatus OpenData(Io* io, const SfxArchive* archive, const SfxEntry* entry,
                          const SfxPassword* password, Cipher* cipher, uint64_t* compLeft) {
  unsigned char local[LOCAL_SIZE];
  if (!SfxReadAt(archive->File, entry->LocalOffset, local, LOCAL_SIZE) || local[0] != 'P' ||
      local[1] != 'K' || local[2] != 3 || local[3] != 4)
    return SfxDamaged;
  // The data starts after the local header's name and extra field. Their lengths are taken from
  // the local header, since they can differ from the central directory's.
  uint64_t data =
      entry->LocalOffset + LOCAL_SIZE + (local[26] | local[27] << 8) + (local[28] | local[29] << 8);
  // The compressed data must lie entirely within the file.
  if (data + entry->CompSize > archive->FileSize) return SfxDamaged;
  LARGE_INTEGER at;
  at.QuadPart = (LONGLONG)data;
  if (!SetFilePointerEx(io->In, at, NULL, FILE_BEGIN)) return SfxDamaged;
  *compLeft = entry->CompSize;
  cipher->Kind = Plain;
  // An AES entry without the encryption bit is inconsistent, so it counts as damaged.
  if (!(entry->Flags & FLAG_ENCRYPTED)) return entry->AesVersion ? SfxDamaged : SfxOk;
  return entry->AesVersion ? StartAes(io, entry, password, cipher, compLeft)
                           : StartZipCrypto(io, entry, local, password, cipher, compLeft);
}

static SfxStatus ExtractFile(Io* io, const SfxArchive* archive, const SfxEntry* entry,
                             const wchar_t* path, const SfxPassword* password, BOOL replace) {
  // Only stored and deflated data are supported, where Method is already the real method under
  // AES.
  if (entry->Method != 0 && entry->Method != 8) return SfxUnsupported;
  if (entry->Flags & FLAG_STRONG) return SfxUnsupported;
  Cipher cipher;
  uint64_t compLeft = 0;
  SfxStatus status = OpenData(io, archive, entry, password, &cipher, &compLeft);
  if (status != SfxOk) return status;
  /* Never over a file that appeared since the names were checked. */
  io->Out = CreateFileW(path, GENERIC_WRITE, 0, NULL, replace ? CREATE_ALWAYS : CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, NULL);
  if (io->Out == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_FILE_EXISTS ? SfxExists : SfxWriteFailed;
  Output out = {crc32(0, Z_NULL, 0), 0};
  status = CopyData(io, entry, compLeft, &cipher, &out);
  if (status == SfxOk) status = CheckData(io, entry, &cipher, &out);
  if (status == SfxOk) SetModificationTime(io->Out, entry);
  // A failed close also fails an extraction that had otherwise succeeded. On any failure, the
  // partly written file is deleted.
  if (!CloseHandle(io->Out) && status == SfxOk) status = SfxWriteFailed;
  if (status != SfxOk) DeleteFileW(path);
  // Wipes the cipher's key state from the stack before returning.
  SecureZeroMemory(&cipher, sizeof cipher);
  return status;
}

static void SetDetail(wchar_t* detail, size_t detailSize, const SfxEntry* entry) {
  // Bit 11 marks a UTF-8 name; otherwise code page 437 is used. If the conversion fails, the
  // buffer is terminated at its last element.
  UINT codePage = (entry->Flags & 0x0800) ? CP_UTF8 : 437;
  if (detailSize == 0) return;
  detail[0] = L'\0';
  if (!MultiByteToWideChar(codePage, 0, entry->Name, -1, detail, (int)detailSize))
    detail[detailSize - 1] = L'\0';
}

/* Creates the entry's folder, or its file in its folder. */
static SfxStatus ExtractEntry(Io* io, const SfxArchive* archive, const SfxEntry* entry,
                              wchar_t* path, const SfxPassword* password, BOOL replace) {
  size_t length = wcslen(path);
  // A path ending in a backslash is a folder entry, so only its folders are made.
  if (path[length - 1] == L'\\') return SfxCreateFolders(path) ? SfxOk : SfxWriteFailed;
  wchar_t* slash = wcsrchr(path, L'\\');
  // The parent folders are made by cutting the path at its last backslash for a moment, then
  // putting the backslash back.
  if (slash) {
    *slash = L'\0';
    BOOL made = SfxCreateFolders(path);
    *slash = L'\\';
    if (!made) return SfxWriteFailed;
  }
  return ExtractFile(io, archive, entry, path, password, replace);
}

SfxStatus SfxExtractAll(const SfxArchive* archive, const wchar_t* target,
                        const SfxPassword* password, BOOL replace, wchar_t* detail,
                        size_t detailSize) {
  if (detailSize) detail[0] = L'\0';
  // One planned path per entry. calloc leaves unset slots NULL, so the final loop can free them
  // all.
  wchar_t** paths = calloc(archive->Count ? archive->Count : 1, sizeof *paths);
  if (!paths) return SfxWriteFailed;
  uint32_t failed = 0;
  // Every target path is planned before anything is written, so a bad name in the plan stops the
  // run with nothing extracted. failed receives the index of the entry at fault.
  SfxStatus status = SfxPlanPaths(archive, target, replace, paths, &failed);
  Io io = {archive->File, INVALID_HANDLE_VALUE, malloc(CHUNK), malloc(CHUNK)};
  if (status == SfxOk && (!io.InBuffer || !io.OutBuffer || !SfxCreateFolders(target))) {
    status = SfxWriteFailed;
    // Setting failed to Count keeps every entry's name out of detail.
    failed = archive->Count; /* no entry's fault */
  }
  for (uint32_t i = 0; i < archive->Count && status == SfxOk; ++i) {
    status = ExtractEntry(&io, archive, &archive->Entries[i], paths[i], password, replace);
    // failed follows the last entry tried, so on a stop it names the one that failed. Entries
    // extracted before it stay in place.
    failed = i;
  }
  // detail gets the failing entry's name only when one entry is to blame.
  if (status != SfxOk && failed < archive->Count)
    SetDetail(detail, detailSize, &archive->Entries[failed]);
  free(io.InBuffer);
  free(io.OutBuffer);
  for (uint32_t i = 0; i < archive->Count; ++i) free(paths[i]);
  free(paths);
  return status;
}
