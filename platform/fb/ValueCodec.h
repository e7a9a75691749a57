#pragma once

// Internal: conversion between QVariant and the fields of an fbclient message buffer.

#include "fb/Statement.h"

#include <QVariant>

namespace Firebird {
class IAttachment;
class ITransaction;
class CheckStatusWrapper;
} // namespace Firebird

namespace fb::detail {

// Where one field sits in a message buffer and what it holds, as the message metadata says.
struct FieldLayout {
    unsigned type = 0;       // SQL_* code without the nullable bit
    int subType = 0;         // blob subtype (1 = text)
    unsigned length = 0;     // bytes
    int scale = 0;           // power of ten (negative for NUMERIC/DECIMAL)
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// What a blob read or write needs.
struct BlobContext {
    Firebird::IAttachment* attachment;
    Firebird::ITransaction* transaction;
    Firebird::CheckStatusWrapper* status;
};

ColumnType columnType(const FieldLayout& field);

// Reads the field of `buffer`; NULL is a null QVariant. Blobs are read through `blob`.
QVariant decode(const unsigned char* buffer, const FieldLayout& field, const BlobContext& blob);
bool isNull(const unsigned char* buffer, const FieldLayout& field);

// Writes `value` converted to the field's type; a null QVariant writes NULL. Throws fb::Error
// (arithmetic exception or string truncation) when the value does not fit.
void encode(unsigned char* buffer, const FieldLayout& field, const QVariant& value,
            const BlobContext& blob);

} // namespace fb::detail
