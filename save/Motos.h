#pragma once

namespace Save {

// The motorcycle models; the value is the model's index in the save record and the dealer.
enum class Motos : int {
    Mobilete = 0,
    Fan125 = 1,
    Start = 2,
    Pan160 = 3,
    Tifan2016 = 4,
    Tifan2018 = 5,
    Tifan2019 = 6,
    Tifan2020 = 7,
    Hornet2010 = 8,
    Hornet2014 = 9,
};

inline constexpr int kMotoCount = 10;

}  // namespace Save
