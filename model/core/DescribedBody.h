#pragma once

#include "model/core/RecordForms.h"

namespace qz {

// The four body members of a kind whose body is one description walked by
// every form (RecordForms.h): Derived gives
//   template <class Form> bool transferBody(Form& form);
// and befriends this class. The kind's header declares the instantiation
// extern and its file instantiates it after the description, so the
// description stays in that file.
template <class Derived, class Base> class DescribedBody : public Base {
protected:
  void writeBody(BinaryFile& file) override;
  void readBody(BinaryFile& file) override;
  bool sendBody(MessageChannel& channel) override;
  bool receiveBody(MessageChannel& channel) override;

private:
  Derived& self() { return static_cast<Derived&>(*this); }
};

template <class Derived, class Base>
void DescribedBody<Derived, Base>::writeBody(BinaryFile& file) {
  FileWriter form(file);
  self().transferBody(form);
}

template <class Derived, class Base> void DescribedBody<Derived, Base>::readBody(BinaryFile& file) {
  FileReader form(file);
  self().transferBody(form);
}

template <class Derived, class Base>
bool DescribedBody<Derived, Base>::sendBody(MessageChannel& channel) {
  MessageWriter form(channel);
  return self().transferBody(form);
}

template <class Derived, class Base>
bool DescribedBody<Derived, Base>::receiveBody(MessageChannel& channel) {
  MessageReader form(channel);
  return self().transferBody(form);
}

} // namespace qz
