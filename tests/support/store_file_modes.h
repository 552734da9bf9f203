// SPDX-License-Identifier: MIT
// FileModesEnforced on this thread and on the store's thread, where the
// window's saves and loads run: capabilities belong to a thread, not the
// process, so a read-only folder must be read-only there too.
#pragma once

#include "support/file_modes_enforced.h"
#include "support/store_settled.h"

#include <QtGlobal>

#include <memory>

namespace Kelvaron::Test {

class StoreFileModesEnforced {
public:
    StoreFileModesEnforced()
    {
        if (!storeSettled([there = there_] { *there = std::make_unique<FileModesEnforced>(); }))
            qWarning("the store's thread did not answer");
    }
    ~StoreFileModesEnforced()
    {
        storeSettled([there = there_] { there->reset(); });
    }
    StoreFileModesEnforced(const StoreFileModesEnforced&) = delete;
    StoreFileModesEnforced& operator=(const StoreFileModesEnforced&) = delete;

private:
    FileModesEnforced here_;
    // Made and ended on the store's thread, whose one thread lives as long as the application.
    std::shared_ptr<std::unique_ptr<FileModesEnforced>> there_ = std::make_shared<std::unique_ptr<FileModesEnforced>>();
};

}  // namespace Kelvaron::Test
