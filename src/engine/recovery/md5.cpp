// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/md5.h"

#include <openssl/evp.h>

#include <new>

#include "support/errors.h"

namespace kardomel {
namespace {

void Start(EVP_MD_CTX* context) {
  if (EVP_DigestInit_ex(context, EVP_md5(), nullptr) != 1)
    throw EKardomel("MD5 kann nicht berechnet werden.");
}

}  // namespace

TMd5::TMd5() : context_(EVP_MD_CTX_new()) {
  if (context_ == nullptr) throw std::bad_alloc();
  Start(context_);
}

TMd5::~TMd5() { EVP_MD_CTX_free(context_); }

void TMd5::Update(const void* data, size_t size) {
  if (size > 0 && EVP_DigestUpdate(context_, data, size) != 1)
    throw EKardomel("MD5 kann nicht berechnet werden.");
}

TMd5Hash TMd5::Final() {
  TMd5Hash hash{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_, hash.data(), &length) != 1 || length != hash.size())
    throw EKardomel("MD5 kann nicht berechnet werden.");
  Start(context_);
  return hash;
}

TMd5Hash Md5Of(const void* data, size_t size) {
  TMd5 md5;
  md5.Update(data, size);
  return md5.Final();
}

}  // namespace kardomel
