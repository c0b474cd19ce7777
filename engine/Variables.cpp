// The variable store: named doubles by slot, and their listing.
#include "Calc.h"
#include "NumberText.h"
#include "Utf8.h"

int32_t Calc::GetVariableID(std::string_view VName) {
    std::string name = LowerCase(VName);
    if (const auto found = VarIndex.find(std::string_view(name)); found != VarIndex.end()) return found->second;
    ++VarCount;
    VarValues.push_back(0.0);
    VarIndex.emplace(name, VarCount);
    VarNames.push_back(std::move(name));
    return VarCount;
}

double Calc::Variable(std::string_view VName) { return VarValues[static_cast<size_t>(GetVariableID(VName))]; }

void Calc::Variable(std::string_view VName, double VValue) {
    VarValues[static_cast<size_t>(GetVariableID(VName))] = VValue;
}

std::string Calc::getHensuu() const {
    std::string listing;
    for (int32_t slot = 1; slot <= VarCount; ++slot) {
        listing += VarNames[static_cast<size_t>(slot)];
        listing += " = ";
        listing += NumberText(VarValues[static_cast<size_t>(slot)]);
        listing += '@';
    }
    return listing;
}
