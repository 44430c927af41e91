#pragma once
// Keeps one registered archive file open for the life of the file manager.
#include <memory>

class FileStream;

class WadFileHolder {
public:
    explicit WadFileHolder(std::unique_ptr<FileStream> stream);
    virtual ~WadFileHolder();
    WadFileHolder(const WadFileHolder&) = delete;
    WadFileHolder& operator=(const WadFileHolder&) = delete;

private:
    std::unique_ptr<FileStream> stream;
};
