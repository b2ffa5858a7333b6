#include "MStringList.h"

#include <string.h>

#include <memory>

#include "MStream.h"
#include "SerialRecord.h"

namespace zub {

static const int kSlotStep = 10;

MStringList::MStringList() : count(0), capacity(0), values(nullptr), items(nullptr) {}

MStringList::~MStringList() {
    Clear();
}

MString& MStringList::GetAt(int index) {
    if (index >= 0 && index < count && items[index])
        return *items[index];
    // A caller may have written into the empty entry it was given before.
    emptyEntry.Clear();
    return emptyEntry;
}

int MStringList::GetValueAt(int index) const {
    return index >= 0 && index < count ? values[index] : 0;
}

int MStringList::Add(MString* item, int value) {
    if (count >= capacity) {
        try {
            GrowSlots();
        } catch (...) {
            delete item;
            throw;
        }
    }
    items[count] = item;
    values[count] = value;
    return ++count;
}

int MStringList::AddCopy(const char* text, int value) {
    MString* item = new MString;
    item->Assign(text);
    return Add(item, value);
}

void MStringList::Clear() {
    for (int i = 0; i < count; ++i)
        delete items[i];
    delete[] items;
    delete[] values;
    count = 0;
    capacity = 0;
    items = nullptr;
    values = nullptr;
}

// Both new arrays exist before anything changes, so a failed allocation
// leaves the list as it was.
void MStringList::GrowSlots() {
    int grown = capacity + kSlotStep;
    std::unique_ptr<MString*[]> newItems(new MString*[grown]());
    std::unique_ptr<int[]> newValues(new int[grown]());
    if (capacity > 0) {
        memcpy(newItems.get(), items, sizeof(MString*) * capacity);
        memcpy(newValues.get(), values, sizeof(int) * capacity);
    }
    delete[] items;
    delete[] values;
    items = newItems.release();
    values = newValues.release();
    capacity = grown;
}

void MStringList::Serialize(MStream& stream) {
    if (stream.storing) {
        WriteRecordInt(stream, count);
        for (int i = 0; i < count; ++i) {
            WriteRecordInt(stream, values[i]);
            GetAt(i).Serialize(stream);
        }
        return;
    }
    Clear();
    int stored = ReadRecordInt(stream);
    if (stored > kMaxRecordCount)
        RefuseRecord(stream);
    // A damaged record ends in an exception; the entries loaded before it stay.
    for (int i = 0; i < stored; ++i) {
        std::unique_ptr<MString> item(new MString);
        int value = ReadRecordInt(stream);
        item->Serialize(stream);
        Add(item.release(), value);
    }
}

}  // namespace zub
