#pragma once

#include <QString>
#include <QTemporaryDir>

#include <string>

namespace pi::test {

// A small disk of the test's own: a tmpfs of `tamano` bytes on a new folder, mounted in a
// mount namespace the process takes once for itself (with "/" made private), so no mount
// outlives the process whatever becomes of it. It needs root; montado() says whether it is
// there and motivo() why not, for the test to skip. The files go in carpeta(); llenar() takes
// up the rest of the disk with a file beside it. `nombres`, when given, is how many files and
// folders the disk holds at most, its root and carpeta() among them.
class DiscoPequeno {
  public:
    explicit DiscoPequeno(qint64 tamano = 8 << 20, qint64 nombres = 0);
    ~DiscoPequeno();
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool montado() const { return montado_; }
    const std::string& motivo() const { return motivo_; }
    QString carpeta() const;
    QString fichero(const QString& nombre) const;

    // Fills the disk until about `libre` bytes are left (whole pages).
    void llenar(qint64 libre);
    // Gives that room back.
    void vaciar();
    qint64 libre() const;

  private:
    void montar(qint64 tamano, qint64 nombres);

    QTemporaryDir punto_;
    bool montado_ = false;
    std::string motivo_;
};

// A btrfs file system of the test's own, on an image in a loop device, mounted as the small
// disk is (in the process's own mount namespace). It needs root, mkfs.btrfs and loop devices;
// montado() and motivo() as above. `stat` gives its files the device number of its subvolume,
// the system's list of locks that of the file system.
class DiscoBtrfs {
  public:
    DiscoBtrfs();
    ~DiscoBtrfs();
    DiscoBtrfs(const DiscoBtrfs&) = delete;
    DiscoBtrfs& operator=(const DiscoBtrfs&) = delete;

    bool montado() const { return montado_; }
    const std::string& motivo() const { return motivo_; }
    QString carpeta() const { return punto_.path(); }

  private:
    QTemporaryDir imagen_, punto_;
    bool montado_ = false;
    std::string motivo_;
};

}  // namespace pi::test
