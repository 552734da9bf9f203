// SPDX-License-Identifier: MIT
#include "store/key_source.h"

#include "store/key_file_source.h"

namespace Kelvaron {

namespace {

// Chooses a key source from three places: a process-wide slot, a per-thread override and the key
// file source, built once on first use. While a ThreadKeySource lives, its thread no longer sees
// the slot, even if the override is null. Lookup by tag tries the key file's tag first, so no
// override can hide that source.
std::unique_ptr<KeySource>& installedSlot()
{
    static std::unique_ptr<KeySource> source;
    return source;
}

// Set on a thread under a ThreadKeySource.
thread_local bool threadHasSource = false;
thread_local KeySource* threadSource = nullptr;

}  // namespace

// The previous pair is saved here and put back by the destructor, so nested overrides must end in
// reverse order.
ThreadKeySource::ThreadKeySource(KeySource* source) : hadOne_(threadHasSource), before_(threadSource)
{
    threadHasSource = true;
    threadSource = source;
}

ThreadKeySource::~ThreadKeySource()
{
    threadHasSource = hadOne_;
    threadSource = before_;
}

void installKeySource(std::unique_ptr<KeySource> source)
{
    if (source && source->tag() == KeyFileSource::sourceTag)
        return;
    installedSlot() = std::move(source);
}

KeySource* installedKeySource() { return threadHasSource ? threadSource : installedSlot().get(); }

KeySource& fileKeySource()
{
    static KeyFileSource source(KeyFileSource::defaultDirectory());
    return source;
}

KeySource* keySourceByTag(std::string_view tag)
{
    if (tag == KeyFileSource::sourceTag)
        return &fileKeySource();
    KeySource* installed = installedKeySource();
    if (installed && installed->tag() == tag)
        return installed;
    return nullptr;
}

}  // namespace Kelvaron
