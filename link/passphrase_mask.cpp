// SPDX-License-Identifier: MIT
#include "link/passphrase_mask.h"

#include <algorithm>

namespace Kelvaron {

// Finds the passphrase's forms in a text and masks each hit. applied() takes the ranges from
// rangesIn() and hands them to maskedPiece(), which can also mask one piece of a longer text when
// given the ranges of the whole and the piece's offset.
PassphraseMask::PassphraseMask(std::vector<std::string> forms) : forms_(std::move(forms))
{
    // An empty form would match at every position and move the scan in rangesIn() no further, so
    // its loop would never end.
    std::erase_if(forms_, [](const std::string& form) { return form.empty(); });
    std::sort(forms_.begin(), forms_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::vector<MaskedRange> PassphraseMask::rangesIn(std::string_view text) const
{
    std::vector<MaskedRange> ranges;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto form = std::find_if(forms_.begin(), forms_.end(),
                                       [&](const std::string& f) { return text.substr(at).starts_with(f); });
        if (form == forms_.end()) {
            ++at;
            continue;
        }
        ranges.push_back({at, at + form->size()});
        at += form->size();
    }
    return ranges;
}

std::string PassphraseMask::applied(std::string_view line) const { return maskedPiece(line, 0, rangesIn(line)); }

std::string maskedPiece(std::string_view piece, std::size_t offset, const std::vector<MaskedRange>& ranges)
{
    std::string masked;
    std::size_t at = 0;  // in the piece
    for (const MaskedRange& range : ranges) {
        if (range.end <= offset || range.begin >= offset + piece.size())
            continue;
        const std::size_t begin = std::max(range.begin, offset) - offset;
        masked += piece.substr(at, begin - at);
        masked += maskedPassphrase;
        // With offset 10, a piece of 5 characters and the range [8, 12), begin is 0 and at becomes
        // 2: the mask, then the last three characters. The cap at the piece's size keeps
        // substr(at) below from throwing when a range runs past the piece.
        at = std::min(range.end - offset, piece.size());
    }
    masked += piece.substr(at);
    return masked;
}

}  // namespace Kelvaron
