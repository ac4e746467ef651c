/*
 * Makes a self-signed authority and server certificates below it with OpenSSL, and hands both out
 * as PEM text. Callers hold only strings, so make_server_identity parses the authority back into a
 * key and a certificate before signing. Both makers start from new_certificate, then set the
 * issuer and the extensions, and sign last, because the signature covers all the rest. A failed
 * check throws, and the owning pointers release the OpenSSL objects on the way out.
 */
#include "support/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace kestu::testing {

namespace {

// One deleter for the four OpenSSL types; the overload for the pointer's type picks the matching
// free function.
struct Free {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(X509* p) const { X509_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
  void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// The pointer leads into the BIO's own buffer, which has no terminating zero, so the bytes are
// copied by length while the BIO still lives.
std::string bio_text(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(size));
}

std::string key_pem(EVP_PKEY* key) {
  std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
  // No cipher and no passphrase: the key is written unencrypted, and read_key can load it without
  // asking for one.
  check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "key");
  return bio_text(bio.get());
}

std::string cert_pem(X509* cert) {
  std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
  check(PEM_write_bio_X509(bio.get(), cert) == 1, "certificate");
  return bio_text(bio.get());
}

Key read_key(const std::string& pem) {
  // The BIO reads straight from the string without copying it, so the string must outlive it.
  std::unique_ptr<BIO, Free> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  check(key != nullptr, "read key");
  return key;
}

Cert read_cert(const std::string& pem) {
  std::unique_ptr<BIO, Free> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Cert cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  check(cert != nullptr, "read certificate");
  return cert;
}

// The issuer gives the context for values derived from the signer, such as the authority key
// identifier. A self-signed certificate passes itself.
void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  std::unique_ptr<X509_EXTENSION, Free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
  check(ext && X509_add_ext(cert, ext.get(), -1) == 1, "extension");
}

Cert new_certificate(EVP_PKEY* key, const std::string& common_name, long serial) {
  Cert cert(X509_new());
  check(cert != nullptr, "new");
  // X.509 counts versions from zero, so 2 means version 3, the one that may carry extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Valid from an hour ago, so a clock slightly behind still accepts it, until seven days from
  // now.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1,
                             0);
  return cert;
}

}  // namespace

TestAuthority make_test_authority(const std::string& common_name) {
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "CA key");
  Cert cert = new_certificate(key.get(), common_name, 1);
  X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get()));
  add_extension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  add_extension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  // A hash of the public key, which new_certificate has already set. The server certificate's
  // authority key identifier refers to it.
  add_extension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
  // X509_sign returns the signature's length, and 0 on failure, hence the comparison with zero.
  check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "sign CA");
  return {cert_pem(cert.get()), key_pem(key.get())};
}

ServerIdentity make_server_identity(const TestAuthority& authority, const std::string& host) {
  Key ca_key = read_key(authority.ca_key_pem);
  Cert ca = read_cert(authority.ca_pem);
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "server key");
  Cert cert = new_certificate(key.get(), host, 2);
  // Must equal the authority's subject, since clients find the issuer by that name.
  X509_set_issuer_name(cert.get(), X509_get_subject_name(ca.get()));
  add_extension(cert.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
  add_extension(cert.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
  add_extension(cert.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  add_extension(cert.get(), ca.get(), NID_authority_key_identifier, "keyid");
  // Clients match the host against this entry. The DNS form takes a name, not an IP address.
  add_extension(cert.get(), ca.get(), NID_subject_alt_name, ("DNS:" + host).c_str());
  check(X509_sign(cert.get(), ca_key.get(), EVP_sha256()) > 0, "sign server");
  return {cert_pem(cert.get()) + authority.ca_pem, key_pem(key.get())};
}

}  // namespace kestu::testing
