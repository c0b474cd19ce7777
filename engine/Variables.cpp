// The variable store: named doubles by slot, and their listing.
#include "Calc.h"
#include "NumberText.h"
#include "Utf8.h"

int32_t Calc::GetVariableID(std::string_view VName) { return SlotOf(LowerCase(VName)); }

int32_t Calc::SlotOf(std::string_view lowerCaseName) {
    if (const auto found = VarIndex.find(lowerCaseName); found != VarIndex.end()) return found->second;
    ++VarCount;
    VarValues.push_back(0.0);
    VarNames.emplace_back(lowerCaseName);
    VarIndex.emplace(VarNames.back(), VarCount);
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
