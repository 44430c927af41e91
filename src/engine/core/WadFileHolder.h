#pragma once
// Keeps one registered archive file open for the life of the file manager.
#include "engine/core/OvxBase.h"

#include <memory>

class FileStream;

// A child of the file manager's open-archive node.
class WadFileHolder : public OvxBase {
public:
    explicit WadFileHolder(std::unique_ptr<FileStream> stream);
    ~WadFileHolder() override;
    WadFileHolder(const WadFileHolder&) = delete;
    WadFileHolder& operator=(const WadFileHolder&) = delete;

private:
    std::unique_ptr<FileStream> stream;
};
