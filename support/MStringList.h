// An ordered list of strings it owns, with one integer kept beside each.
#pragma once

#include "MObject.h"
#include "MString.h"

namespace zub {

class MStringList : public MObject {
public:
    MStringList();
    ~MStringList() override;

    int GetCount() const { return count; }
    int GetCapacity() const { return capacity; }
    // The entry's string, or an empty string for an index outside the list.
    MString& GetAt(int index);
    // The entry's integer, or 0 for an index outside the list.
    int GetValueAt(int index) const;

    // Both return the new count. Add takes ownership of item.
    int Add(MString* item, int value);
    int AddCopy(const char* text, int value);
    void Clear();

    // Record: 32-bit little-endian count, then per entry its integer and its
    // string record.
    void Serialize(MStream& stream) override;

private:
    void GrowSlots();

    int count;
    int capacity;
    int* values;
    MString** items;
    MString emptyEntry;
};

}  // namespace zub
