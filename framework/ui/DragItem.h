#pragma once

#include "core/Object.h"

#include <vector>

class FolderItem;

// One item of a drag: the first of the dropped files, with the rest reachable by NextItem.
class DragItem : public Object {
public:
    explicit DragItem(std::vector<Ref<::FolderItem>> items, std::size_t position = 0)
        : items_(std::move(items)), position_(position) {}
    bool FolderItemAvailable() const { return position_ < items_.size() && items_[position_]; }
    Ref<::FolderItem> FolderItem() const {
        return FolderItemAvailable() ? items_[position_] : nullptr;
    }
    // Moves to the next item of the drag; answers False when there is none.
    bool NextItem() {
        if (position_ + 1 >= items_.size()) return false;
        ++position_;
        return true;
    }

private:
    std::vector<Ref<class FolderItem>> items_;
    std::size_t position_;
};
