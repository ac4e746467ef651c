import { stageLights } from "./lighting";

/** The stage's lights for the finish and highlight softness. */
export function StageLights({
  materialStyle,
  softness,
}: {
  materialStyle: string;
  softness: number;
}) {
  return (
    <>
      {stageLights(materialStyle, softness).map((light, index) => {
        switch (light.kind) {
          case "ambient":
            return <ambientLight key={index} intensity={light.intensity} />;
          case "hemisphere":
            return (
              <hemisphereLight
                key={index}
                args={[light.skyColor, light.groundColor, light.intensity]}
              />
            );
          case "directional":
            return (
              <directionalLight
                key={index}
                position={[...light.position]}
                color={light.color}
                intensity={light.intensity}
              />
            );
          case "spot":
            return (
              <spotLight
                key={index}
                position={[...light.position]}
                color={light.color}
                intensity={light.intensity}
                angle={light.angle}
                penumbra={light.penumbra}
              />
            );
          case "point":
            return (
              <pointLight
                key={index}
                position={[...light.position]}
                color={light.color}
                intensity={light.intensity}
              />
            );
        }
      })}
    </>
  );
}
