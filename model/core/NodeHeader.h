#pragma once

namespace qz {

class BinaryFile;
class MessageChannel;
class Node;

// The block every screen record begins with: Str kind, Str description,
// Int16 c, then c - 1 pairs Str What, Str How (the non-blank placed items in
// slot order) and the pair "AJUID", jUID. As messages c is five digits.

// True when the whole block went out; afterwards the screen's placed items
// count as unchanged.
bool writeNodeHeader(BinaryFile& file, Node& screen);
bool writeNodeHeader(MessageChannel& channel, Node& screen);

// Reads the block after the kind tag: the description, each pair into the
// placed items, the "AJUID" pair into the jUID; a screen still without a jUID
// gets a new one of its kind. Any failure gives False, without a message.
bool readNodeHeader(BinaryFile& file, Node& screen);
bool readNodeHeader(MessageChannel& channel, Node& screen);

} // namespace qz
