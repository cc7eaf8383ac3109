// The fuzzer's dictionary holds every class name and property name that the layer registers,
// so that a new class or property is fuzzed as soon as it exists. Built with the layer alone:
// no test's own classes are registered here.
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

std::set<std::string> DictionaryEntries()
{
    std::set<std::string> entries;
    std::ifstream file(FUZZ_DICTIONARY);
    for (std::string line; std::getline(file, line);)
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            entries.insert(line.substr(1, line.size() - 2));
    return entries;
}

TEST(FuzzDictionary, NamesEveryRegisteredClassAndProperty)
{
    const std::set<std::string> entries = DictionaryEntries();
    ASSERT_TRUE(entries.contains("object")) << "the dictionary was not read from " << FUZZ_DICTIONARY;
    std::vector<const TComponentClass*> classes = TComponentClass::Creatable();
    ASSERT_FALSE(classes.empty());
    for (const TComponentClass* type : classes)
        EXPECT_TRUE(entries.contains(std::string(type->Name()))) << "class " << type->Name();
    // A form's properties are described too, and every class's bases.
    classes.push_back(&TForm::Class);
    std::set<std::string> properties;
    for (const TComponentClass* type : classes)
        for (const TComponentClass* own = type; own; own = own->Base())
            for (const TPropertyInfo& property : own->OwnProperties())
                if (property.Set)
                    properties.insert(property.Name);
    for (const std::string& property : properties)
        EXPECT_TRUE(entries.contains(property)) << "property " << property;
}

} // namespace
