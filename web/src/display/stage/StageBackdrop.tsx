import { useMemo } from "react";
import { Color, DoubleSide, ShaderMaterial } from "three";

export interface StageBackdropProps {
  mode: string;
  color?: string;
  gradientTop?: string;
  gradientBottom?: string;
}

const gradientVertex = /* glsl */ `
varying vec2 vUv;
void main() {
  vUv = uv;
  gl_Position = projectionMatrix * modelViewMatrix * vec4(position, 1.0);
}`;

const gradientFragment = /* glsl */ `
uniform vec3 topColor;
uniform vec3 bottomColor;
varying vec2 vUv;
void main() {
  gl_FragColor = vec4(mix(bottomColor, topColor, vUv.y), 1.0);
}`;

function GradientPlane({ top, bottom }: { top: string; bottom: string }) {
  const material = useMemo(
    () =>
      new ShaderMaterial({
        uniforms: {
          topColor: { value: new Color(top) },
          bottomColor: { value: new Color(bottom) },
        },
        vertexShader: gradientVertex,
        fragmentShader: gradientFragment,
        side: DoubleSide,
      }),
    [top, bottom],
  );
  return (
    <mesh position={[0, 0, -3]} renderOrder={-1} material={material}>
      <planeGeometry args={[20, 20]} />
    </mesh>
  );
}

/** The plane behind the stage: nothing, one colour, or a vertical gradient. */
export function StageBackdrop({ mode, color, gradientTop, gradientBottom }: StageBackdropProps) {
  if (mode === "solid") {
    return (
      <mesh position={[0, 0, -3]} renderOrder={-1}>
        <planeGeometry args={[20, 20]} />
        <meshBasicMaterial color={color ?? "#1a1a2e"} side={DoubleSide} />
      </mesh>
    );
  }
  if (mode === "gradient") {
    return <GradientPlane top={gradientTop ?? "#0a0a1a"} bottom={gradientBottom ?? "#1a1a3e"} />;
  }
  return null;
}
