/*
 * Builds a throwaway HTTPS server for tests: the constructor makes a temporary folder, lets
 * openssl issue an authority and a server certificate, and starts a Python script that prints its
 * port. Tests then call addFile for the contents and hand the returned entries to publish, which
 * writes the manifest naming them. The server process and this class share the folder, where
 * requests reads back the log the script was told to keep. The destructor ends the process and
 * removes the folder.
 */
#include "analysis/install/TestModelServer.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>

#include "platform/core/JsonDocument.h"

namespace mirovan {

namespace {

void run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

void writeFile(const std::filesystem::path& path, const std::string& contents) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // caller goes on. Binary mode keeps them equal to those hashed and counted in addFile.
    std::ofstream(path, std::ios::binary) << contents;
}

}  // namespace

std::string sha256Hex(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

TestModelServer::TestModelServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirovan-models-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder");
    // mkdtemp has replaced the X's in place, so the pattern now names the folder it created.
    m_folder = pattern;
    std::filesystem::create_directories(root());
    const std::string d = m_folder.string();
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    run("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + d +
        "/ca.pem -days 2 -subj /CN=MirovanTestAuthority -addext basicConstraints=critical,CA:TRUE"
        " -addext keyUsage=critical,keyCertSign");
    run("openssl req" + ec + " -keyout " + d + "/server.key -out " + d + "/server.csr -subj /CN=127.0.0.1");
    // The address goes into subjectAltName because TLS clients match an IP address there, not
    // against the CN.
    writeFile(m_folder / "ext.cnf", "subjectAltName=IP:127.0.0.1\n");
    run("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d + "/ca.key -CAcreateserial -out " +
        d + "/server.pem -days 2 -extfile " + d + "/ext.cnf");
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("no pipe");
    const std::vector<std::string> args{"python3", MIROVAN_MODEL_SERVER_SCRIPT, "--root", root().string(), "--cert",
                                        d + "/server.pem", "--key", d + "/server.key", "--log", d + "/requests.log"};
    // These pointers borrow from args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int spawned = ::posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The child's stdout is the pipe, and its first line is the port. The parent has closed its
    // own write end, so a child that exits early gives end of file here instead of a read that
    // blocks for good.
    std::string line;
    char c = 0;
    while (spawned == 0 && ::read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(out[0]);
    m_port = line.empty() ? 0 : std::stoi(line);
    if (m_port == 0)
        throw std::runtime_error("the test model server did not start");
}

TestModelServer::~TestModelServer() {
    // The pid starts at -1, which kill would take as a broadcast to other processes. Waiting reaps
    // the child, so it no longer uses the folder when that is removed.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

SmartMaskServer TestModelServer::server() const {
    return {"https://127.0.0.1:" + std::to_string(m_port) + "/", (m_folder / "ca.pem").string()};
}

SmartMaskManifestFile TestModelServer::addFile(const std::string& path, const std::string& contents,
                                               const std::string& urlPrefix) {
    writeFile(root() / "files" / path, contents);
    // The manifest lies two folders below the root, hence "../../". With the prefix "gone/",
    // "a.onnx" is stored as files/a.onnx but its url leads to /gone/files/a.onnx.
    return {path, "../../" + urlPrefix + "files/" + path, sha256Hex(contents), static_cast<std::int64_t>(contents.size())};
}

void TestModelServer::publish(std::int64_t version, const std::vector<SmartMaskManifestFile>& files) {
    Json list = Json::array();
    for (const SmartMaskManifestFile& file : files)
        list.push_back({{"path", file.path}, {"url", file.url}, {"sha256", file.sha256}, {"size", file.size}});
    writeFile(root() / "edgetam/v1/manifest.json", writeJson({{"version", version}, {"files", list}}));
}

std::vector<std::string> TestModelServer::requests() const {
    // Without a log yet, the stream fails to open and the result is empty.
    std::ifstream log(m_folder / "requests.log");
    std::vector<std::string> paths;
    for (std::string line; std::getline(log, line);)
        paths.push_back(line);
    return paths;
}

}  // namespace mirovan
