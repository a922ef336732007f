// The memory of loaded documents: every block the arena takes goes back the way it came,
// whatever its size, on every path a document is loaded by.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "foundation/SimpleXML.h"
#include "foundation/SimpleXMLPrivate.h"
#include "platform/LargeBlock.h"
#include "tests/support/HeapInUse.h"

namespace {

// A leak shows as megabytes per load; a little slack stays for what the heap keeps
// for itself.
constexpr size_t kSlack = 64 * 1024;

// Blocks grow to an eighth of the input: largest blocks of odd sizes, of sizes just around
// the point where blocks are mapped from the system, and of mapped sizes.
TEST(XmlArena, BlocksOfEverySizeGoBackWhereTheyCameFrom) {
  constexpr size_t kMapped = platform::kLargeBlockMinimum;
  const size_t largest[] = {64 * 1024 + 1, 64 * 1024 + 7, 75001,       98307,
                            131071,        131073,        kMapped - 1, kMapped,
                            kMapped + 1,   kMapped + 9,   300001,      (2 << 20) + 3};
  TXmlNameTable* names = SharedXmlNameTable();
  for (size_t block : largest) {
    for (size_t remainder : {size_t(0), size_t(7)}) {
      size_t before = HeapInUse();
      TXmlArena* arena = TXmlArena::Make(names, 8 * block + remainder);
      arena->AddRef();
      // Small pieces through blocks that double up to the largest, two of those filled,
      // and pieces large enough for blocks of their own, of odd sizes too.
      size_t filled = 0;
      while (filled < 8 * block) {
        static_cast<char*>(arena->Allocate(40))[0] = 1;
        filled += 40;
      }
      for (size_t own : {block / 2 + 1, block + 3, 3 * kMapped + 5})
        static_cast<char*>(arena->Allocate(own))[own - 1] = 1;
      arena->Release();
      EXPECT_LE(HeapInUse(), before + kSlack) << "largest block " << block;
    }
  }
}

// The process id keeps runs of this test in several build folders at once apart.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::to_string(getpid()) + "_" + name))
      .string();
}

// A text document of exactly `size` bytes: many small elements, spaces to the size.
std::string TextOfSize(size_t size) {
  const std::string element = "<e a=\"v\">text</e>";
  std::string text = "<r>";
  while (text.size() + element.size() + 4 <= size) text += element;
  text.append(size - text.size() - 4, ' ');
  return text + "</r>";
}

// A binary-xml image of exactly `size` bytes: the same elements and a text whose length
// makes up the rest (the form keeps two bytes a character, so the count of elements sets
// the parity).
std::string BinaryOfSize(size_t size) {
  constexpr size_t kElement = 17;
  for (size_t extra = 0; extra < 8; ++extra) {
    Ref<IXmlDocument> document =
        LoadXmlDocumentFromXml(TextOfSize(size * 3 / 4 + kElement * extra));
    Ref<IXmlElement> filler = document->GetDocumentElement()->AppendElement("f");
    auto imageWith = [&](size_t length) {
      filler->SetText(std::string(length, 'x'));
      return document->SaveBinaryXml();
    };
    size_t base = imageWith(1000).size();
    if (base >= size) return {};
    size_t length = 1000 + (size - base) / 2;
    for (size_t near : {length - 1, length, length + 1}) {
      std::string image = imageWith(near);
      if (image.size() == size) return image;
    }
  }
  return {};
}

TEST(XmlArena, DocumentsWithOddLargestBlocksLoadAgainAndAgainOnEveryPath) {
  // Sizes whose eighth is odd and lies between the smallest largest block and the mapped
  // ones.
  for (size_t size : {size_t(524312), size_t(600008), size_t(1048584)}) {
    ASSERT_EQ(size / 8 % 2, 1u);
    const std::string text = TextOfSize(size);
    const std::string binary = BinaryOfSize(size);
    ASSERT_EQ(binary.size(), size);
    const std::string textPath = TempPath("xml_arena_text.xml");
    const std::string binaryPath = TempPath("xml_arena_binary.xml");
    std::ofstream(textPath, std::ios::binary) << text;
    std::ofstream(binaryPath, std::ios::binary) << binary;

    struct Path {
      const char* name;
      std::function<Ref<IXmlDocument>()> load;
    };
    auto intoDocument = [](auto load) {
      Ref<IXmlDocument> document = CreateXmlDocument();
      load(document.get());
      return document;
    };
    const Path paths[] = {
        {"file", [&] { return LoadXmlFile(textPath); }},
        {"document's file",
         [&] { return intoDocument([&](IXmlDocument* d) { d->LoadFromFile(textPath); }); }},
        {"stream",
         [&] {
           return intoDocument([&](IXmlDocument* d) {
             std::istringstream in(text);
             d->LoadFromStream(in);
           });
         }},
        {"buffer", [&] { return LoadXmlFromBuffer(text.data(), text.size()); }},
        {"text", [&] { return intoDocument([&](IXmlDocument* d) { d->LoadXML(text); }); }},
        {"binary",
         [&] { return intoDocument([&](IXmlDocument* d) { d->LoadBinaryXml(binary); }); }},
        {"binary file", [&] { return LoadXmlFile(binaryPath); }},
        {"binary buffer", [&] { return LoadXmlFromBuffer(binary.data(), binary.size()); }},
    };
    for (const Path& path : paths) {
      path.load();  // whatever is made once and kept
      size_t before = HeapInUse();
      for (int round = 0; round < 2; ++round) {
        Ref<IXmlDocument> document = path.load();
        ASSERT_TRUE(document) << path.name;
        EXPECT_EQ(document->GetDocumentElement()->GetChildNodes()->Item(0)->GetNodeName(), "e");
      }
      EXPECT_LE(HeapInUse(), before + kSlack) << size << " bytes by " << path.name;
    }
    std::filesystem::remove(textPath);
    std::filesystem::remove(binaryPath);
  }
}

}  // namespace
