#pragma once
// numerator / count formed in double: the count converted to float and widened, the quotient
// narrowed back to float. The cylinder's and the cone's row steps and the sphere's longitude
// step are formed so. With a numerator that a float holds exactly the result is the float
// quotient bit for bit, as a double carries more than twice a float's digits and rounding
// twice then gives what rounding once does.
inline float quotientInDouble(double numerator, int count) {
    return static_cast<float>(numerator / static_cast<double>(static_cast<float>(count)));
}
