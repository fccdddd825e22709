/*
 * Runs an HTTP or HTTPS server on the loopback address for tests and makes the certificate files
 * its TLS form needs. Both constructors end in the same timeout settings; start() then binds the
 * port before it launches the serving thread, so url() is right once start() has returned. The
 * destructor stops the loop and joins that thread. Certificate making is separate: a CA is created
 * first, it signs the server's certificate, and the results go out as PEM files, of which the TLS
 * constructor takes certFile and keyFile.
 */
#include "support/localhttpserver.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

LocalHttpServer::LocalHttpServer() : server_(std::make_unique<httplib::Server>()), scheme_("http")
{
    configure();
}

LocalHttpServer::LocalHttpServer(const std::string& certFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), scheme_("https")
{
    if (!server_->is_valid()) throw std::runtime_error("the TLS server cannot use its certificate");
    configure();
}

void LocalHttpServer::configure()
{
    server_->set_keep_alive_max_count(1);
    server_->set_tcp_nodelay(true);
    // A client slowed down by a sanitizer or a loaded machine may send its
    // request late or read a large body slowly; the server must not be the
    // one that gives up (an accepted connection closed unanswered reads as
    // an empty reply, which the program rightly retries).
    server_->set_keep_alive_timeout(60);
    server_->set_read_timeout(60, 0);
    server_->set_write_timeout(120, 0);
}

LocalHttpServer::~LocalHttpServer()
{
    // Without a started thread the loop never begins, and the wait below would spin for ever.
    if (!thread_.joinable()) return;
    // stop() only reaches a server whose loop has begun.
    while (!server_->is_running()) std::this_thread::yield();
    server_->stop();
    thread_.join();
}

void LocalHttpServer::start()
{
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no port on 127.0.0.1");
    // Bound and listening already: connections wait in the backlog until
    // the loop begins.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

std::string LocalHttpServer::url(std::string_view path) const
{
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

namespace {

void check(bool ok, const char* what)
{
    if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

// With "hash" the identifier comes from cert's own public key; with "keyid" it is copied from the
// issuer's subject key identifier, so the issuer must have its own already. X509_add_ext stores a
// copy, hence the free here.
void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension && X509_add_ext(cert, extension, -1) == 1, value);
    X509_EXTENSION_free(extension);
}

// A null issuer makes a self-signed CA, otherwise a server certificate signed with issuerKey. The
// caller owns the result.
X509* makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey)
{
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago to a day ahead, 25 hours in all.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert, X509_get_subject_name(issuer ? issuer : cert));
    X509* signer = issuer ? issuer : cert;
    addExtension(cert, signer, NID_subject_key_identifier, "hash");
    if (issuer) {
        addExtension(cert, signer, NID_authority_key_identifier, "keyid");
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        // Clients check an IP address against this entry, so the common name alone would not do.
        addExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1");
    } else {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers every field and extension above; X509_sign
    // returns the signature's size, 0 on failure.
    check(X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return cert;
}

// Writes cert when given, else key, unencrypted.
void writePem(const std::string& path, X509* cert, EVP_PKEY* key)
{
    FILE* file = std::fopen(path.c_str(), "w");
    check(file, path.c_str());
    const bool ok = cert ? PEM_write_X509(file, cert) == 1
                         : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(file);
    check(ok, path.c_str());
}

} // namespace

TestCertificates TestCertificates::make(const std::string& folder)
{
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    check(caKey && serverKey, "key generation");
    X509* ca = makeCertificate(caKey, "Zorp Test CA", 1, nullptr, nullptr);
    X509* server = makeCertificate(serverKey, "127.0.0.1", 2, ca, caKey);

    TestCertificates files{folder + "/ca.pem", folder + "/server.pem", folder + "/server.key"};
    writePem(files.caFile, ca, nullptr);
    writePem(files.certFile, server, nullptr);
    writePem(files.keyFile, nullptr, serverKey);
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
    return files;
}
