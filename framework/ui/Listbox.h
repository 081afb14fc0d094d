#pragma once

#include "core/Variant.h"
#include "ui/Control.h"

class DragItem;
class Picture;

// A list of rows and columns with headings, a tag per cell and a picture per row.
class Listbox : public Control {
public:
    Listbox();
    ~Listbox() override;

    void ColumnCount(int32_t n);
    int32_t ColumnCount() const;
    // Widths such as "70%" (a share of the list's width) or "120", separated by commas.
    void ColumnWidths(const std::string& widths);
    void HasHeading(bool on);
    void Heading(int32_t column, const std::string& text);
    // Headings given as one line of tab-separated texts.
    void InitialValue(const std::string& text);

    void AddRow(const std::string& column0);
    void DeleteAllRows();
    int32_t ListCount() const;
    // The row added last; -1 when there is none.
    int32_t LastIndex() const;
    std::string Cell(int32_t row, int32_t column) const;
    void Cell(int32_t row, int32_t column, const std::string& text);
    // OutOfBoundsException outside the rows and columns.
    Variant CellTag(int32_t row, int32_t column) const;
    void CellTag(int32_t row, int32_t column, const Variant& tag);
    Ref<Picture> RowPicture(int32_t row) const;
    void RowPicture(int32_t row, const Ref<Picture>& picture);

    // Accepts drops of files and folders of the file type of that name ("any": every kind).
    // A drop delivers the first dropped item; the list takes the text/uri-list that file
    // managers send, and only local file URLs become FolderItems.
    void AcceptFileDrop(const std::string& fileTypeName);
    Event<void(Ref<DragItem>, int32_t)> DropObject;

protected:
    void Attach() override;
};
