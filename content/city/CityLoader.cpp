#include "content/city/CityBuilder.h"

namespace quirandel::content {

CityData LoadCityData(const std::string& contentDir, ContentProblems* problems) { return CityData{}; }

}  // namespace quirandel::content
