#pragma once
// The root of every registered class: its first two virtual operations are the
// class-record getter and the destructor. Factories return this type; the
// caller checks the record's kind before casting down.
class RuntimeClass;

class RuntimeObject {
public:
    virtual const RuntimeClass* getClass() const = 0;
    virtual ~RuntimeObject() = default;
};

// In the body of every registered class. The matching OVX_DEFINE_CLASS...
// line (engine/core/RuntimeClass.h) goes into the class's source file.
#define OVX_DECLARE_CLASS()              \
public:                                  \
    static RuntimeClass classRecord;     \
    const RuntimeClass* getClass() const override
