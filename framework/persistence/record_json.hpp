#pragma once
// A record's stored content as compact JSON through its reflection description: one
// member per described field, in described order, no white space. Reading takes a JSON
// object; members the record does not describe are passed over and fields the object
// lacks keep their values, so a file written by another version of a record still reads.
#include <stdexcept>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"

namespace framework {

// A field whose value the reader would not take back.
class RecordFieldError : public std::runtime_error {
 public:
  RecordFieldError(const std::string& field, const std::string& why);
  std::string field;
};

// Throws RecordFieldError, naming the first field that holds a value that would not
// read back (a NaN or infinite number, a reference to a scene object or an asset):
// such a record is refused rather than written in a form that fails the next open.
std::string RenderRecord(const engine::Object& record, const engine::TypeInfo& type);
// Throws engine::LoadError (file `shown`) when the text is not a JSON object or a member
// has a value its field cannot take.
void ParseRecord(engine::Object& record, const engine::TypeInfo& type, const std::string& text,
                 const std::string& shown);

}  // namespace framework
