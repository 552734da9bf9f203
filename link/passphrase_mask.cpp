// SPDX-License-Identifier: MIT
#include "link/passphrase_mask.h"

#include <algorithm>

namespace Kelvaron {

PassphraseMask::PassphraseMask(std::vector<std::string> forms) : forms_(std::move(forms))
{
    std::erase_if(forms_, [](const std::string& form) { return form.empty(); });
    std::sort(forms_.begin(), forms_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string PassphraseMask::applied(std::string_view line) const
{
    std::string masked;
    std::size_t at = 0;
    while (at < line.size()) {
        const auto form = std::find_if(forms_.begin(), forms_.end(),
                                       [&](const std::string& f) { return line.substr(at).starts_with(f); });
        if (form == forms_.end()) {
            masked += line[at++];
            continue;
        }
        masked += maskedPassphrase;
        at += form->size();
    }
    return masked;
}

}  // namespace Kelvaron
